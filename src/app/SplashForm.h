#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The start-up splash, also shown as the About box.
class SplashForm : public QDialog {
    Q_OBJECT

public:
    enum class Mode {
        Startup, // "Loading ... Please Wait", no OK button, shown while the program starts
        About    // OK button, shown modally from Help > About...
    };

    SplashForm(Mode mode, const QString& programFolder, bool useProxy, QWidget* parent = nullptr);

    // A picture of this name beside the program replaces the built-in one.
    static QString PictureFileName(const QString& programFolder);
    static QColor BackgroundColour();

    bool UsesBuiltInPicture() const { return m_builtInPicture; }
    void ShowProxyLine();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_proxy = nullptr;
    bool m_builtInPicture = true;
};
