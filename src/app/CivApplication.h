#pragma once

#include <QApplication>
#include <QIcon>

// The desktop program's application object: every event is delivered under the
// application-wide exception handler.
class CivApplication : public QApplication {
    Q_OBJECT

public:
    CivApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's icon built into it, in every size it comes in.
    static QIcon BundledIcon();
};
