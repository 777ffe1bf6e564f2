#include "app/languages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace orvane {
namespace {

const QString kLanguageKey = QStringLiteral("language");

bool IsKnown(const QString& code) {
  for (const LanguageChoice& language : kLanguages)
    if (code == QLatin1String(language.code)) return true;
  return false;
}

std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

}  // namespace

QString ChosenLanguage(const QSettings& settings) {
  const QString code = settings.value(kLanguageKey).toString();
  return IsKnown(code) ? code : QString();
}

void SetChosenLanguage(QSettings& settings, const QString& code) {
  if (code.isEmpty())
    settings.remove(kLanguageKey);
  else
    settings.setValue(kLanguageKey, code);
}

QString LanguageFor(const QString& chosen, const QLocale& system) {
  if (IsKnown(chosen)) return chosen;
  switch (system.language()) {
    case QLocale::German: return QStringLiteral("de");
    case QLocale::Chinese: {
      const bool traditional = system.script() == QLocale::TraditionalChineseScript ||
                               system.territory() == QLocale::Taiwan || system.territory() == QLocale::HongKong ||
                               system.territory() == QLocale::Macau;
      return traditional ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
    }
    default: return QStringLiteral("en");
  }
}

QLocale UiLocale() {
  const QStringList languages = QLocale::system().uiLanguages();
  return languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
}

void InstallTranslators(const QString& code) {
  for (const auto& translator : Installed()) QCoreApplication::removeTranslator(translator.get());
  Installed().clear();
  if (code == QLatin1String("en")) return;
  for (const QString& catalogue : {QStringLiteral("qtbase_%1"), QStringLiteral("orvane_%1")}) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/") + catalogue.arg(code) + QStringLiteral(".qm"))) continue;
    QCoreApplication::installTranslator(translator.get());
    Installed().push_back(std::move(translator));
  }
}

}  // namespace orvane
