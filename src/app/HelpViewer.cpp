/*
 * Shows the program's help pages in a window of its own. ShowTopic asks TopicFile which page
 * belongs to a help context number, notes it in m_current and loads it into the browser. The
 * Contents button is simply topic 0, while Back relies on the browser's own history.
 */
#include "app/HelpViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_programFolder(programFolder) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Civora Help"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    // Relative links and images in the pages are looked up in this folder.
    m_browser->setSearchPaths({HelpFolder(programFolder)});

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("ContentsButton"));
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    // Disabled until the browser signals that there is a page to go back to.
    back->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(0); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(640, 520);
}

QString HelpViewer::HelpFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("help"));
}

QString HelpViewer::TopicFile(const QString& programFolder, int helpContext) {
    const QDir folder(HelpFolder(programFolder));
    // Context 120 gives help/120.html when that page exists. A missing page, zero or a negative
    // number falls through to index.html, which is returned without a check that it exists.
    if (helpContext > 0) {
        const QString page =
            folder.filePath(QString::number(helpContext) + QStringLiteral(".html"));
        if (QFileInfo::exists(page))
            return page;
    }
    return folder.filePath(QStringLiteral("index.html"));
}

void HelpViewer::ShowTopic(int helpContext) {
    // Set even when the file turns out to be missing and the notice is shown instead.
    m_current = TopicFile(m_programFolder, helpContext);
    if (QFileInfo::exists(m_current))
        m_browser->setSource(QUrl::fromLocalFile(m_current));
    else
        m_browser->setHtml(QStringLiteral("<p>The help topics are not installed.</p>"));
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // A help window is put away as a dialog is.
    if (event->key() == Qt::Key_Escape) {
        close();
        // Escape is fully handled here and is not passed on to the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}
