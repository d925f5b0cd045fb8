/*
 * Shows one page of a report at a time and prints the whole document. The buttons and the page box
 * lead to ShowPage, the zoom list to SetZoom or ApplyFit, and these end in Render, which draws the
 * current page afresh from the document. A fit mode stays in force until a percentage is picked,
 * so resizing the window works out the zoom again. The document is held by reference and must
 * outlive the window.
 */
#include "reporting/ui/ReportPreview.h"

#include "reporting/render/PagePainter.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/render/ReportDocument.h"
#include "reporting/ui/ReportPageStatus.h"
#include "reporting/ui/ReportSetupLogic.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr double kScreenDpi = 96; // zoom 100 %: an inch of paper is 96 pixels
}

ReportPreview::ReportPreview(ReportDocument& document, QWidget* parent)
    : QDialog(parent), m_document(document) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(ReportEngineText::PreviewCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default, so without this Enter in the page box would
        // also press one of them.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* first = button(QStringLiteral("FirstPageButton"), QStringLiteral("|<"));
    QPushButton* prev = button(QStringLiteral("PrevPageButton"), QStringLiteral("<"));
    QPushButton* next = button(QStringLiteral("NextPageButton"), QStringLiteral(">"));
    QPushButton* last = button(QStringLiteral("LastPageButton"), QStringLiteral(">|"));
    QPushButton* print = button(QStringLiteral("PrintButton"), QStringLiteral("&Print"));
    QPushButton* close = button(QStringLiteral("CloseButton"), QStringLiteral("&Close"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("PageBox"));
    // The box counts from 1 while page indexes count from 0. An empty document still gets the
    // range 1 to 1.
    m_pageBox->setRange(1, std::max(1, document.PageCount()));
    m_pageCount = new QLabel(QStringLiteral("of %1").arg(document.PageCount()), this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    // The page as wide as the window, or all of it in view: worked out from the window's
    // size, and again whenever the window changes size.
    m_zoomBox->addItem(QStringLiteral("Fit width"), int(Fit::Width));
    m_zoomBox->addItem(QStringLiteral("Whole page"), int(Fit::WholePage));
    // Index 2 is 100 %. The signal is connected further down, so this doesn't run the zoom
    // handler.
    m_zoomBox->setCurrentIndex(2);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first, prev, m_pageBox, m_pageCount, next,
                                                      last, m_zoomBox, print})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("PageImage"));
    m_scroll = new QScrollArea(this);
    // The scroll area takes ownership of the label. It doesn't resize its widget by default, so
    // Render has to set the label's size.
    m_scroll->setWidget(m_image);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(first, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(prev, &QPushButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { ShowPage(m_document.PageCount() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { ShowPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        const int value = m_zoomBox->itemData(i).toInt();
        if (value == int(Fit::Width) || value == int(Fit::WholePage)) {
            m_fit = Fit(value);
            ApplyFit();
        } else {
            m_fit = Fit::None;
            SetZoom(value);
        }
    });
    connect(print, &QPushButton::clicked, this, &ReportPreview::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Render();
}

void ReportPreview::ShowPage(int index) {
    // Out-of-range requests end at the nearest page, so the previous and next buttons need no
    // checks of their own. With no pages the index is 0.
    index = std::clamp(index, 0, std::max(0, m_document.PageCount() - 1));
    if (index == m_page && !m_image->pixmap().isNull())
        return;
    m_page = index;
    {
        // Without the blocker, setting the box would call ShowPage again through valueChanged.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(index + 1);
    }
    Render();
}

void ReportPreview::SetZoom(int percent) {
    m_zoom = std::clamp(percent, 10, 400);
    Render();
}

void ReportPreview::ApplyFit() {
    if (m_fit == Fit::None)
        return;
    // Room for the scroll bar that may come and a little margin round the page.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    // Zoom at which the page fills the room: with a page 8.5 inches wide, 816 pixels of room give
    // 816 * 100 / (8.5 * 96) = 100. The conversion to int below rounds down, so the page doesn't
    // outgrow the room.
    const double width = room.width() * 100.0 / (kPageWidth * kScreenDpi);
    const double height = room.height() * 100.0 / (kPageHeight * kScreenDpi);
    const int percent = int(m_fit == Fit::Width ? width : std::min(width, height));
    // An unchanged zoom skips the redraw, which matters while the window is being dragged to a new
    // size.
    if (percent != m_zoom)
        SetZoom(percent);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ApplyFit();
}

void ReportPreview::Render() {
    if (m_document.PageCount() == 0)
        return;
    // Device pixels per inch of paper: 150 % on a screen with pixel ratio 2 gives 96 * 1.5 * 2 =
    // 288.
    const double dpi = kScreenDpi * m_zoom / 100.0 * devicePixelRatioF();
    QImage image(qRound(kPageWidth * dpi), qRound(kPageHeight * dpi), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // A new QImage has undefined contents, so the paper has to be filled before anything is drawn.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PagePainter::Paint(painter, m_document.BuildPage(m_page), dpi, dpi);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Marks the pixels as dense ones, so the label shows the page at its zoomed size rather than
    // enlarged by the pixel ratio. The label is then sized in those same device-independent units.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_image->setPixmap(pixmap);
    m_image->resize(pixmap.deviceIndependentSize().toSize());
}

void ReportPreview::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportEngineText::PrintJobTitle);
    // Puts the origin at the corner of the paper instead of the corner of the printable area.
    // These settings come before the dialog, which starts from them and may change them.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportPageStatus status(ReportEngineText::Printing, this);
    // Shown with show, not exec, so control comes straight back and printing can start. The
    // callback passes each page number to the status window and hands its answer back to
    // RenderDocument.
    status.show();
    RenderDocument(m_document, printer, [&status](int page) { return status.Page(page); });
}
