/*
 * Shows a modal window that runs the limit scan and lists its messages as they arrive. The first
 * show event arms a timer, and Start then runs the scan synchronously in the window's own thread,
 * taking lines and status texts through two callbacks. Both callbacks update a widget and process
 * pending events. m_started keeps the scan to one run per window, and m_finished unlocks closing.
 * RunLimitCheckup blocks until the window closes and then raises an error kept by the checkup.
 */
#include "limits/ui/CheckupResultsForm.h"

#include "shell/Errors.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QColor ColorOf(ScanColor color) {
    switch (color) {
    case ScanColor::Red:
        return Qt::red;
    case ScanColor::Blue:
        return Qt::blue;
    case ScanColor::Black:
        break;
    }
    return Qt::black;
}

} // namespace

// The window flags give a title bar without a close box, so the disabled Close button and the
// reject override are what hold the window open during the scan.
CheckupResultsForm::CheckupResultsForm(Limits& limits, bool disableLimitViolationsCheck,
                                       bool automatic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_checkup(limits, disableLimitViolationsCheck, automatic) {
    setObjectName(QStringLiteral("CheckupResultsForm"));
    setWindowTitle(LimitCheckup::Caption);
    setModal(true);

    auto* caption = new QLabel(QStringLiteral("Messages"), this);
    m_messages = new QTextEdit(this);
    m_messages->setObjectName(QStringLiteral("MessagesMemo"));
    m_messages->setReadOnly(true);
    m_messages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_messages->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont bold = m_messages->font();
    bold.setBold(true);
    m_messages->setFont(bold);
    caption->setBuddy(m_messages);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    // Reserves one text line plus 4 pixels, so the layout does not jump when the first status text
    // replaces the empty one.
    m_status->setMinimumHeight(fontMetrics().height() + 4);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setDefault(true);
    m_close->setEnabled(false);
    m_print = new QPushButton(QStringLiteral("Print Log"), this);
    m_print->setObjectName(QStringLiteral("PrintLogButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_messages, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_print, &QPushButton::clicked, this, &CheckupResultsForm::PrintLogClick);

    // Wide enough for a violation line with a long name on one line.
    resize(std::max(560, fontMetrics().horizontalAdvance(QString(80, QLatin1Char('n')))), 400);
}

// Centring happens here because the frame size is known only once the window is being shown. The
// timer lets the empty window paint before the scan occupies the thread.
void CheckupResultsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    // A window that is hidden and shown again gets another show event, which must not schedule a
    // second scan.
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(StartDelayMs, this, &CheckupResultsForm::Start);
}

// Run returns only when the scan is over, so the callbacks may capture this. m_finished is set
// before either way of closing is opened.
void CheckupResultsForm::Start() {
    LimitScanReport report;
    report.line = [this](const QString& text, ScanColor color) { AddLine(text, color); };
    report.status = [this](const QString& text) { SetStatus(text); };
    m_checkup.Run(report);
    m_finished = true;
    if (m_checkup.CloseWhenDone())
        accept();
    else
        m_close->setEnabled(true);
}

// Moving the cursor to the end first drops a selection the user may have made; setTextColor would
// recolour that selection instead of setting the colour for the new text. The second move scrolls
// the new line into view.
void CheckupResultsForm::AddLine(const QString& text, ScanColor color) {
    m_messages->moveCursor(QTextCursor::End);
    m_messages->setTextColor(ColorOf(color));
    m_messages->append(text);
    m_messages->moveCursor(QTextCursor::End);
    m_messages->setTextColor(ColorOf(color));
    // The window repaints while the scan goes on.
    QApplication::processEvents();
}

void CheckupResultsForm::SetStatus(const QString& text) {
    m_status->setText(text);
    QApplication::processEvents();
}

// Escape and window-system close requests arrive here, while accept does not pass through this
// method.
void CheckupResultsForm::reject() {
    // Nothing closes the window while the check runs.
    if (m_finished)
        QDialog::reject();
}

void CheckupResultsForm::PrintLogClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(LimitCheckup::Caption);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Log"));
    if (dialog.exec() != QDialog::Accepted)
        return;

    // A range of 0 to 0 shows a busy bar without a percentage, and the null button text leaves out
    // the cancel button.
    QProgressDialog progress(QStringLiteral("Printing..."), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    QApplication::processEvents();

    // The log on pages with the title above and the page number below, both centred.
    QPainter painter(&printer);
    // The painter's origin is already the corner of the printable area, so only the size of this
    // rectangle is used, in printer pixels.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    QFont headerFont = m_messages->font();
    headerFont.setPointSize(headerFont.pointSize() + 2);
    // Measured against the printer, not the screen, because everything below is laid out at
    // printer resolution.
    const int band = QFontMetrics(headerFont, &printer).height() * 2;
    QTextDocument document;
    document.setDefaultFont(m_messages->font());
    document.setHtml(m_messages->toHtml());
    // The paint device is set before the page size and page count, so that text is measured in the
    // same printer pixels as the page.
    document.documentLayout()->setPaintDevice(&printer);
    document.setPageSize(QSizeF(area.width(), area.height() - 2 * band));
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        // The painter opens the first page itself; a new page before it would print a blank sheet.
        if (i > 0)
            printer.newPage();
        painter.setFont(headerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, area.width(), band), Qt::AlignCenter, LimitCheckup::Caption);
        painter.drawText(QRect(0, area.height() - band, area.width(), band), Qt::AlignCenter,
                         QStringLiteral("Page: ") + QString::number(i + 1));
        painter.save();
        painter.translate(0, band - i * (area.height() - 2 * band));
        document.drawContents(&painter, QRectF(0, i * (area.height() - 2 * band), area.width(),
                                               area.height() - 2 * band));
        // Undoes the shift, so that the next header and footer are placed from the top of the page
        // again.
        painter.restore();
    }
}

void RunLimitCheckup(Limits& limits, bool disableLimitViolationsCheck, bool automatic,
                     QWidget* parent) {
    CheckupResultsForm form(limits, disableLimitViolationsCheck, automatic, parent);
    form.exec();
    if (!form.Checkup().Error().isEmpty())
        throw CivError(form.Checkup().Error());
}
