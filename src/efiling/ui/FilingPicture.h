#pragma once

#include <QWidget>

// The decorative picture at the left of the Electronic Filing window's pages: a report on its
// way to the filing office.
class FilingPicture : public QWidget {
public:
    explicit FilingPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {112, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
