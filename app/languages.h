// The window's language. It follows the system's locale unless View ▸ Language
// chose one, which the settings keep under "language" as a code of kLanguages
// ("" or none: the system's). A choice takes effect at the next start: the
// window builds its texts once.
//
// English is the source: it installs no translator. Every other language
// installs the program's catalogue and Qt's own (its dialogs' buttons) from
// the resources under :/i18n; a catalogue that is missing leaves its texts
// English.
#pragma once

#include <QLocale>
#include <QString>

class QSettings;

namespace orvane {

struct LanguageChoice {
  const char* code;        // "en", "de", "zh_CN", "zh_TW"
  const char* nativeName;  // the menu's entry, in its own language
};

inline constexpr LanguageChoice kLanguages[] = {
    {"en", "English"}, {"de", "Deutsch"}, {"zh_CN", "简体中文"}, {"zh_TW", "繁體中文"}};

// The language the settings keep ("" when none was chosen or the code is unknown).
QString ChosenLanguage(const QSettings& settings);
void SetChosenLanguage(QSettings& settings, const QString& code);

// The language of kLanguages to show: `chosen` if it is one, else the one
// `system` speaks (Chinese by its script or region), else English.
QString LanguageFor(const QString& chosen, const QLocale& system);

// The locale whose language the user reads: the system's first UI language
// (LANGUAGE, LC_ALL, LC_MESSAGES or LANG on Linux; the display language on
// Windows).
QLocale UiLocale();

// Replaces the translators installed by an earlier call with those of `code`.
void InstallTranslators(const QString& code);

}  // namespace orvane
