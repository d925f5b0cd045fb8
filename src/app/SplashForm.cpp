/*
 * Draws a frameless picture window that serves both as the startup splash and as the About box.
 * The constructor places the controls at fixed positions, and the mode decides whether the loading
 * line or the OK button is visible. A click hides the window, and Alt+P reveals a line about the
 * proxy.
 */
#include "app/SplashForm.h"

#include "datastore/Helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 266;
// Covers y 24 to 224, between the version line, which ends at 22, and the loading line, which
// starts at 226.
const QRect kPictureArea(10, 24, 380, 200);
} // namespace

SplashForm::SplashForm(Mode mode, const QString& programFolder, bool useProxy, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("SplashForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BackgroundColour());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(kPictureArea);
    picture->setAlignment(Qt::AlignCenter);
    QPixmap pixmap;
    const QString file = PictureFileName(programFolder);
    // A picture in the program folder takes precedence. If it is absent or fails to load, the one
    // built into the resources is used and m_builtInPicture is left as it was.
    if (QFileInfo::exists(file) && pixmap.load(file))
        m_builtInPicture = false;
    else
        pixmap.load(QStringLiteral(":/app/splash.png"));
    // Larger pictures are shrunk in proportion and smaller ones stay as they are: 760 x 300
    // becomes 380 x 150.
    if (pixmap.width() > kPictureArea.width() || pixmap.height() > kPictureArea.height())
        pixmap = pixmap.scaled(kPictureArea.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(pixmap);

    QFont bold = font();
    bold.setBold(true);

    auto* version = new QLabel(QStringLiteral("Version ") + ProgramVersionText(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setFont(bold);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setGeometry(150, 4, 242, 18);

    auto* loading = new QLabel(QStringLiteral("Loading ... Please Wait"), this);
    loading->setObjectName(QStringLiteral("LoadingLabel"));
    loading->setFont(bold);
    loading->setStyleSheet(QStringLiteral("color: red;"));
    loading->setAlignment(Qt::AlignCenter);
    loading->setGeometry(0, 226, kWidth, 18);
    loading->setVisible(mode == Mode::Startup);

    m_proxy = new QLabel(
        useProxy ? QStringLiteral("Using proxy") : QStringLiteral("Not using Proxy"), this);
    m_proxy->setObjectName(QStringLiteral("ProxyLabel"));
    m_proxy->setGeometry(8, 244, 200, 18);
    // The text is fixed at construction, but stays hidden until ShowProxyLine() is called.
    m_proxy->setVisible(false);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // Measured from the lower right corner: 400 - 84 = 316 and 266 - 30 = 236.
    ok->setGeometry(kWidth - 84, kHeight - 30, 75, 25);
    ok->setVisible(mode == Mode::About);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString SplashForm::PictureFileName(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("cvrsplash_full.bmp"));
}

QColor SplashForm::BackgroundColour() {
    // The colour as the program has always stored it: 10407136, blue in the high byte.
    constexpr int value = 10407136;
    // Red comes from the low byte, giving red 224, green 204 and blue 158.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void SplashForm::ShowProxyLine() {
    m_proxy->setVisible(true);
}

void SplashForm::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // Hides the window without calling accept() or reject(). Clicks on the labels arrive here too,
    // since a plain QLabel passes them to its parent.
    hide();
}

void SplashForm::keyPressEvent(QKeyEvent* event) {
    // Alt+P ends here; other keys, such as Escape, keep their usual effect in QDialog.
    if (event->key() == Qt::Key_P && (event->modifiers() & Qt::AltModifier)) {
        ShowProxyLine();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
