/*
 * A cancellable progress window driven by the caller's page loop: each Page call updates the text,
 * handles waiting events and reports whether a cancel has been asked for.
 */
#include "reporting/ui/ReportPageStatus.h"

#include "reporting/ui/ReportSetupLogic.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReportPageStatus::ReportPageStatus(const QString& pattern, QWidget* parent)
    : QDialog(parent), m_pattern(pattern) {
    setObjectName(QStringLiteral("ReportStatus"));
    setWindowTitle(ReportEngineText::StatusCaption);
    setWindowModality(Qt::ApplicationModal);
    m_text = new QLabel(StatusText(pattern, 1), this);
    m_text->setObjectName(QStringLiteral("StatusText"));
    m_text->setMinimumWidth(240);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

bool ReportPageStatus::Page(int page) {
    m_text->setText(StatusText(m_pattern, page));
    // The loop doesn't return to the event loop between pages, so the new text is painted and a
    // click on Cancel is noticed only here.
    QApplication::processEvents();
    return !m_cancelled;
}

void ReportPageStatus::reject() {
    // QDialog::reject is not called, as it would hide the window.
    m_cancelled = true;
}
