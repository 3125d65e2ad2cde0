/*
 * Checks that an exception escaping an event handler is caught by the application object, shown
 * once in a critical message box titled QuibSCR and worded as the exception, after which events
 * flow on. Failing throws only for QEvent::User, so other event types reach QObject's handler
 * unharmed.
 */
#include "ui/ErrorBoundaryApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <stdexcept>

#include "ui/ModalAnswer.h"

namespace quib {
namespace {

// An object whose handler fails the way a decoder does: with an exception.
class Failing : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Bitmap image is not valid");
        return QObject::event(event);
    }
};

TEST(ErrorBoundaryApplication, ErrorEscapingAHandlerIsShownOnceAndTheProgramGoesOn) {
    // Everything below relies on the test program running under ErrorBoundaryApplication, not a
    // plain QApplication.
    ASSERT_NE(qobject_cast<ErrorBoundaryApplication*>(QCoreApplication::instance()), nullptr);
    Failing failing;
    int boxes = 0;
    QString title, text;
    test::ModalAnswer answer([&](QWidget* window) {
        ++boxes;
        title = window->windowTitle();
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    QEvent event(QEvent::User);
    // The caught exception makes the delivery report the event as not handled, and exactly one box
    // appears.
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, "QuibSCR");
    EXPECT_EQ(text, "Bitmap image is not valid");

    // Another event type goes to QObject::event, which neither throws nor opens a box.
    QEvent harmless(static_cast<QEvent::Type>(QEvent::User + 1));
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&failing, &harmless));
}

}  // namespace
}  // namespace quib
