/*
 * Builds the updater's dialog and serves as the display for DownloadUpdateLogic, which holds the
 * sequence of steps. The constructor creates the widgets, wires the buttons, then creates the
 * logic with a reference to the dialog and starts it. Clicks on Next go to the logic, and results
 * come back through small methods that switch the page, add list or status lines and move the
 * progress bar. The busy count is the one piece of state kept here apart from the widgets and the
 * logic.
 */
#include "updater/DownloadUpdateForm.h"

#include "Version.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These sizes are shared: the picture is drawn at this width and height, and the stack of pages
// gets the same height so that both halves line up.
constexpr int kPanelWidth = 164;
constexpr int kPageHeight = 314;
const QColor kNavy(0x1f, 0x2f, 0x5c);

// The picture on the left: the program's emblem over a quiet band, as installers show one.
QPixmap PanelPicture() {
    QPixmap picture(kPanelWidth, kPageHeight);
    QPainter p(&picture);
    QLinearGradient band(0, 0, 0, kPageHeight);
    band.setColorAt(0, QColor(0xf6, 0xf3, 0xea));
    band.setColorAt(1, QColor(0xdc, 0xe3, 0xef));
    p.fillRect(picture.rect(), band);
    const QPixmap splash(QStringLiteral(":/updater/splash.png"));
    // Without the splash resource the panel still gets its band, title and line; just the emblem
    // is left out.
    if (!splash.isNull()) {
        // The emblem is the left part of the splash picture.
        const QPixmap emblem = splash.copy(QRect(18, 8, 108, 150));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centred across the panel: (164 - 86) / 2 leaves 39 pixels on either side. The 108 x 150
        // cut-out shrinks to about four fifths, so its proportions hold almost exactly, and it
        // ends at y = 160, above the title at 176.
        const QRect target((kPanelWidth - 86) / 2, 40, 86, 120);
        p.drawPixmap(target, emblem);
    }
    p.setPen(kNavy);
    QFont title(QStringLiteral("Serif"), 17, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 176, kPanelWidth, 30), Qt::AlignHCenter, QStringLiteral("Civora"));
    p.setFont(QFont(QApplication::font().family(), 10));
    p.drawText(QRect(0, 206, kPanelWidth, 24), Qt::AlignHCenter, QStringLiteral("Software Update"));
    p.setPen(QPen(QColor(0x9b, 0x1c, 0x22), 2));
    p.drawLine(34, 236, kPanelWidth - 34, 236);
    return picture;
}

} // namespace

DownloadUpdateForm::DownloadUpdateForm(Prompter& prompter, LogFile& log,
                                       const DownloadUpdateLogic::Setup& setup, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DownloadUpdateForm"));
    setWindowTitle(Caption);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setPixmap(PanelPicture());
    picture->setFrameShape(QFrame::StyledPanel);
    // The size hint includes the frame around the pixmap, so the picture is not clipped by its own
    // border.
    picture->setFixedSize(picture->sizeHint());

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // The order of these two calls fixes the page numbers: welcome is 0 and status is 1, which
    // ShowStatusPage relies on. The stack also takes ownership of the pages, which are created
    // without a parent.
    m_pages->addWidget(MakeWelcomePage());
    m_pages->addWidget(MakeStatusPage());
    m_pages->setFixedSize(360, kPageHeight);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(m_pages, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* version = new QLabel(QStringLiteral("Version %1.%2.%3.%4")
                                   .arg(CIVORA_VERSION_MAJOR)
                                   .arg(CIVORA_VERSION_MINOR)
                                   .arg(CIVORA_VERSION_RELEASE)
                                   .arg(CIVORA_VERSION_BUILD),
                               this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setEnabled(false);
    m_next = new QPushButton(QStringLiteral("Next >"), this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    m_next->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(version);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // m_logic is still empty here; the lambda reads it at the click, by which time the constructor
    // has set it.
    connect(m_next, &QPushButton::clicked, this, [this] { m_logic->Next(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because the logic receives this form and may call back into it: the list, status
    // text, progress bar and Next button must exist by then. Start is a separate call, so m_logic
    // is already set when it runs.
    m_logic = std::make_unique<DownloadUpdateLogic>(prompter, *this, log, setup);
    m_logic->Start();
}

// Members go before the QDialog base deletes the child widgets, so the logic is destroyed while
// the widgets it reports to still exist.
DownloadUpdateForm::~DownloadUpdateForm() = default;

QWidget* DownloadUpdateForm::MakeWelcomePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("WelcomePage"));
    auto* heading = new QLabel(QStringLiteral("Welcome to Civora Software Update Tool"), page);
    heading->setObjectName(QStringLiteral("Heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    heading->setFont(bold);
    heading->setWordWrap(true);
    // The line breaks are fixed by the join, and the empty strings become blank lines; word wrap
    // stays off for this label, unlike the heading.
    auto* text = new QLabel(QStringList{QStringLiteral("Updater will check for updates to the "
                                                       "Civora "),
                                        QStringLiteral("Software on the Internet."), QString(),
                                        QStringLiteral("An Internet connection is required and "
                                                       "you must be "),
                                        QStringLiteral("connected before proceeding."), QString(),
                                        QStringLiteral("Click Next to download any updates and "
                                                       "apply them.")}
                                .join(QLatin1Char('\n')),
                            page);
    text->setObjectName(QStringLiteral("WelcomeText"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 8, 8);
    layout->addWidget(heading);
    layout->addSpacing(18);
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}

QWidget* DownloadUpdateForm::MakeStatusPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("StatusPage"));
    m_list = new QTreeWidget(page);
    m_list->setObjectName(QStringLiteral("UpdateList"));
    m_list->setHeaderLabels({QStringLiteral("Component"), QStringLiteral("Version"),
                             QStringLiteral("Date"), QStringLiteral("Run")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_status = new QPlainTextEdit(page);
    m_status->setObjectName(QStringLiteral("StatusText"));
    m_status->setReadOnly(true);
    m_status->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    // Keeps its place while hidden, so the page does not jump when a file starts.
    QSizePolicy keep = m_progress->sizePolicy();
    // A hidden widget normally gives up its space in the layout.
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 0, 0);
    layout->addWidget(m_list, 2);
    layout->addWidget(m_status, 3);
    layout->addWidget(m_progress);
    return page;
}

int DownloadUpdateForm::PageIndex() const {
    return m_pages->currentIndex();
}

void DownloadUpdateForm::ShowStatusPage() {
    m_pages->setCurrentIndex(1);
}

void DownloadUpdateForm::AddListLine(const QStringList& columns) {
    // The item adds itself to the list, which then owns it. Columns must follow the header's
    // order: component, version, date, run.
    new QTreeWidgetItem(m_list, columns);
}

void DownloadUpdateForm::ClearStatus() {
    m_status->clear();
}

void DownloadUpdateForm::AddStatusLine(const QString& text) {
    // The module's texts break lines the Windows way.
    QString shown = text;
    // The pair must be replaced before the lone return: "a\r\nb" becomes "a\nb", while the other
    // order would turn it into "a\n\nb" with an extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_status->appendPlainText(shown);
}

void DownloadUpdateForm::SetProgressVisible(bool visible) {
    m_progress->setVisible(visible);
}

void DownloadUpdateForm::SetProgress(int percent) {
    // The bar ignores values outside its range of 0 to 100.
    m_progress->setValue(percent);
}

void DownloadUpdateForm::SetBusy(bool busy) {
    // The button waits too: a second click while the network works would start a step twice.
    if (busy) {
        // Calls nest, and just the outermost pair changes the cursor. With busy, busy, idle the
        // count goes 1, 2, 1 and the wait cursor stays; the next idle brings it to 0 and restores
        // it. An idle call without a matching busy one leaves the count at 0.
        if (m_busy++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
    m_next->setEnabled(m_busy == 0);
}

void DownloadUpdateForm::Repaint() {
    // Lets pending paints appear while a step holds the event loop. User input is left in the
    // queue for later, so a click cannot start another action from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DownloadUpdateForm::EndProgram() {
    // Ends the dialog with the accepted result, whereas Cancel ends it as rejected.
    accept();
}
