#include "app/GuiFeedback.h"

#include <QApplication>

void GuiFeedback::Beep() {
    QApplication::beep();
}

void GuiFeedback::Tone(int, int) {}
