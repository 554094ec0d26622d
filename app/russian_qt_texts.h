#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "runtime/qt_compat.h"

namespace app {

// Qt's own texts in a dialog (its buttons' tooltips, its columns, the
// question before overwriting, the printer's settings) and its dates, sizes
// and paper names in Russian, for as long as the dialog is open: the program's
// window is Russian whatever the system's language is.
class RussianQtTexts {
public:
    RussianQtTexts() {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        if (translator_.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                             runtime::qtTranslationsFolder()))
            QCoreApplication::installTranslator(&translator_);
        QLocale::setDefault(russian);
    }
    ~RussianQtTexts() {
        QLocale::setDefault(previousLocale_);
        QCoreApplication::removeTranslator(&translator_);
    }
    RussianQtTexts(const RussianQtTexts&) = delete;
    RussianQtTexts& operator=(const RussianQtTexts&) = delete;

private:
    QLocale previousLocale_;
    QTranslator translator_;
};

}  // namespace app
