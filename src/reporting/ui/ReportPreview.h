#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class ReportDocument;

// "Report Preview": one page at a time (the document is laid out again for the page shown,
// so a long report costs no more memory than a short one), zoom, page navigation and printing.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    ReportPreview(ReportDocument& document, QWidget* parent = nullptr);

    int CurrentPage() const { return m_page; } // 0-based
    void ShowPage(int index);
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Prints through the print dialog; the job is titled "Tesk Report".
    void Print();

private:
    // Zoom choices that follow the window: item data below any percentage.
    enum class Fit { None = 0, Width = -1, WholePage = -2 };
    void Render();
    void ApplyFit();

    ReportDocument& m_document;
    int m_page = 0;
    int m_zoom = 100;
    Fit m_fit = Fit::None;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_image = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
};
