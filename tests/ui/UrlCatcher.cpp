/*
 * Makes the catcher's open slot the desktop's handler for its scheme from construction until
 * destruction.
 */
#include "ui/UrlCatcher.h"

#include <QDesktopServices>

namespace quib::test {

UrlCatcher::UrlCatcher(const QString& scheme) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "open");
}

UrlCatcher::~UrlCatcher() {
    QDesktopServices::unsetUrlHandler(scheme_);
}

}  // namespace quib::test
