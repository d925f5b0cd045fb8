#pragma once

#include "datastore/Dm.h"

// Sounds on the desktop: the message beep through the desktop; tones need a sound device
// the program does not drive, so they stay silent.
class GuiFeedback : public Feedback {
public:
    void Beep() override;
    void Tone(int hz, int ms) override;
};
