#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers each message box that opens by pressing one key where the focus is in it, as a
// person pressing Enter or Escape out of habit; records the texts and the default buttons.
class BoxPresser {
public:
    explicit BoxPresser(Qt::Key key) : m_key(key) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            m_last = box;
            texts << box->text();
            defaults << (box->defaultButton() ? box->defaultButton()->text() : QString());
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, m_key);
        });
        m_timer.start(50);
    }

    QStringList texts;
    QStringList defaults;

private:
    Qt::Key m_key;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};
