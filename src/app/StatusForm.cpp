#include "app/StatusForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

StatusForm::StatusForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Status"));
    // A dialog frame without system buttons: the operation cannot be closed halfway.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // The operation holds the database's one transaction: while it runs the user can start
    // nothing else, whose writes would join it (and vanish with it).
    setWindowModality(Qt::ApplicationModal);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("PercentLabel"));
    m_percent->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    layout->addWidget(m_percent);
    resize(360, 110);
}

void StatusForm::SetMessage(const QString& text) {
    m_message->setText(text);
}

void StatusForm::SetProgress(int percent) {
    m_bar->setValue(qBound(0, percent, 100));
    m_percent->setText(QString::number(percent) + QLatin1Char('%'));
    QApplication::processEvents();
}

QString StatusForm::MessageText() const {
    return m_message->text();
}

QString StatusForm::PercentText() const {
    return m_percent->text();
}

int StatusForm::BarValue() const {
    return m_bar->value();
}
