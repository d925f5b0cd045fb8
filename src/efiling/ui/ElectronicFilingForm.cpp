/*
 * Runs one electronic filing behind a dialog of two pages. The send button leads to
 * BuildFilingPackage, which turns to the progress page and calls m_filing in the same thread, so
 * the window waits until that call returns its verdict. m_filing holds this form as its
 * FilingStatus; the three private overrides turn its reports into list entries and bar positions.
 * m_running spans the whole call and blocks both a second start and closing the window.
 */
#include "efiling/ui/ElectronicFilingForm.h"

#include "efiling/ui/FilingPicture.h"
#include "widgets/DialogButtons.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One page: the picture at the left, the page's own controls at the right.
QWidget* Page(QLayout* content, const QString& objectName) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new FilingPicture(page));
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 10, 10, 10);
    right->addLayout(content);
    // Joining the page's layout moves the content's widgets, created as children of the form,
    // under the page, so they show and hide with it.
    row->addLayout(right, 1);
    return page;
}

} // namespace

// m_filing is the first member, so it is built before the widget pointers are set. It receives the
// form as its status sink at that moment, but nothing may be reported through it until this
// constructor has made the list and the bar.
ElectronicFilingForm::ElectronicFilingForm(Dm& dm, PdfProducer renderPdf, QWidget* parent)
    : QDialog(parent), m_filing(dm, *this, std::move(renderPdf)) {
    setObjectName(QStringLiteral("ElectronicFilingForm"));
    setWindowTitle(QStringLiteral("Electronic Filing"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(460, 218);

    auto* ready = new QLabel(QStringLiteral("We're ready to file electronically.  Press continue "
                                            "to start filing process.  Ensure that you have "
                                            "internect access."),
                             this);
    ready->setObjectName(QStringLiteral("ReadyLabel"));
    ready->setWordWrap(true);
    ready->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_send =
        DialogButton(QStringLiteral("Send Filing >>"), QStringLiteral("SendButton"), this, true);
    connect(m_send, &QPushButton::clicked, this, &ElectronicFilingForm::BuildFilingPackage);
    auto* start = new QVBoxLayout;
    start->addWidget(ready, 1);
    start->addLayout(RightButtonRow({m_send}));

    m_status = new QListWidget(this);
    m_status->setObjectName(QStringLiteral("StatusList"));
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list is output only: it takes neither a selection nor the focus.
    m_status->setSelectionMode(QAbstractItemView::NoSelection);
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(16);
    m_done = DialogButton(QStringLiteral("Done"), QStringLiteral("DoneButton"), this, true);
    m_done->setVisible(false);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    auto* progress = new QVBoxLayout;
    progress->addWidget(m_status, 1);
    progress->addWidget(m_progress);
    auto* doneRow = RightButtonRow({m_done});
    progress->addLayout(doneRow);

    m_pages = new QStackedWidget(this);
    // The order of these two calls fixes the page numbers: 0 is the start page, 1 the progress
    // page. BuildFilingPackage and OnProgressPage rely on the 1.
    m_pages->addWidget(Page(start, QStringLiteral("StartPage")));
    m_pages->addWidget(Page(progress, QStringLiteral("ProgressPage")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // The Done row keeps its height while the button is hidden, so the list does not jump.
    QSizePolicy keep = m_done->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_done->setSizePolicy(keep);
}

bool ElectronicFilingForm::OnProgressPage() const {
    return m_pages->currentIndex() == 1;
}

void ElectronicFilingForm::BuildFilingPackage() {
    if (m_running)
        return;
    // Set before the first events are handled below, so closeEvent already refuses by then.
    m_running = true;
    m_status->clear();
    m_progress->setValue(0);
    m_expected = 0;
    m_done->setVisible(false);
    m_pages->setCurrentIndex(1);
    // Lets the progress page paint before the filing occupies the thread. User input stays queued
    // until the event loop runs normally again.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        // The block ends the wait cursor's life before the Done button appears.
        WaitCursor wait;
        m_accepted = m_filing.BuildFilingPackage();
    }
    m_running = false;
    m_done->setVisible(true);
    m_done->setFocus();
}

void ElectronicFilingForm::AddStatus(const QString& text) {
    m_status->addItem(text);
    m_status->scrollToBottom();
    // Without this a new line would not be painted until the whole filing had returned; clicks and
    // keys are still held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ElectronicFilingForm::TransferStarted(qint64 expected) {
    m_expected = expected;
}

void ElectronicFilingForm::TransferProgress(qint64 transferred) {
    // An expected size of 0 leaves the bar where it is and avoids dividing by zero. Multiplying
    // first keeps the fraction in whole numbers: 50 of 200 gives 25, while 350 of 300 gives 116
    // and is capped at 100.
    if (m_expected > 0)
        m_progress->setValue(int(qMin<qint64>(transferred * 100 / m_expected, 100)));
}

void ElectronicFilingForm::keyPressEvent(QKeyEvent* event) {
    // Escape is the Done button's key: it does nothing while Done is hidden.
    if (event->key() == Qt::Key_Escape && !m_done->isVisible()) {
        // Passing the key on would let QDialog reject the window. The start page is covered too,
        // since Done is not visible there.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Goes through the button, so Escape ends the dialog with accept, as a click does.
        m_done->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ElectronicFilingForm::closeEvent(QCloseEvent* event) {
    // The filing runs to its end; the window closes once the treasurer has seen the outcome.
    if (m_running) {
        event->ignore();
        return;
    }
    // Closing from the start page gets here as well; m_accepted is then still false.
    QDialog::closeEvent(event);
}
