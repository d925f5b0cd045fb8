/*
 * Shows a notice file, converted to HTML, in a window that stays on top, with a box for not
 * showing it again. The choice is written to the settings by the Close button's handler alone.
 */
#include "app/ReadMeForm.h"

#include "shell/OptData.h"
#include "app/RtfReader.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

ReadMeForm::ReadMeForm(OptData& opt, const QString& fileName, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_opt(opt) {
    setObjectName(QStringLiteral("ReadMeForm"));
    setWindowTitle(QStringLiteral("ReadMeForm"));
    // Closing deletes the form, so it must be created with new and its pointer not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(766, 404);

    // Empty when the file cannot be opened; the window then appears without text.
    m_html = RtfReader::FileToHtml(fileName);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("NoticeText"));
    m_text->setOpenExternalLinks(true);
    m_text->setHtml(m_html);

    m_dontShow = new QCheckBox(QStringLiteral("Don't Show Again"), this);
    m_dontShow->setObjectName(QStringLiteral("DontShowAgain"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &ReadMeForm::CloseClicked);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_dontShow);
    bottom->addStretch();
    bottom->addWidget(close);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
}

void ReadMeForm::CloseClicked() {
    // The box asks the opposite of the setting, so a ticked box stores false. The value is saved
    // before close(), which leads to the form's deletion.
    m_opt.SetShowNotice(!m_dontShow->isChecked());
    close();
}
