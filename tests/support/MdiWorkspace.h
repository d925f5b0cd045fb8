#pragma once

#include "support/FakeWorkspace.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QVariant>
#include <QWidget>

// The fake main window with a work area: child windows open in it as they do in the
// program's, found again by class name and number.
class MdiWorkspace : public FakeWorkspace {
public:
    MdiWorkspace() { area.resize(1000, 700); }
    explicit MdiWorkspace(Dm& dm) : FakeWorkspace(dm) { area.resize(1000, 700); }

    void AddChildWindow(QWidget* window, const QString& className, int value,
                        QMenu* menu) override {
        window->setProperty("className", className);
        window->setProperty("value", value);
        editMenu = menu;
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        if (childSize.isValid())
            sub->resize(childSize);
        window->show();
    }
    QWidget* FindChildWindow(const QString& className, int value) const override {
        for (QMdiSubWindow* sub : area.subWindowList())
            if (sub->widget() && sub->widget()->property("className") == className &&
                sub->widget()->property("value").toInt() == value)
                return sub->widget();
        return nullptr;
    }
    void ActivateChildWindow(QWidget* window) override { activated.push_back(window); }
    bool HasChildWindows() const override { return windowsOpen || !area.subWindowList().isEmpty(); }
    void CloseAllWindows() override {
        FakeWorkspace::CloseAllWindows();
        area.closeAllSubWindows();
    }
    QWidget* MainWindow() override { return &area; }

    QMdiArea area;
    QSize childSize;           // when valid, the size each child window's frame opens at
    QMenu* editMenu = nullptr; // of the window added last
    std::vector<QWidget*> activated;
};
