#pragma once

#include <QWidget>

class OptData;
class QCheckBox;
class QTextBrowser;

// The notice shown once the splash has gone. "Close" remembers at once whether it is to be
// shown again; closing it with the window frame leaves the setting alone.
class ReadMeForm : public QWidget {
    Q_OBJECT

public:
    ReadMeForm(OptData& opt, const QString& fileName, QWidget* parent = nullptr);

    QString Html() const { return m_html; }

private:
    void CloseClicked();

    OptData& m_opt;
    QTextBrowser* m_text = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QString m_html;
};
