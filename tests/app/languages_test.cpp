// The window in each of its languages: the catalogues complete and consistent
// with their sources, the language chosen from the locale and the settings,
// and every control's text whole in the main window, the Machine dialog and
// the About box; numbers and the analysis rows' tips as in English.
#include <gtest/gtest.h>

#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStyleOptionButton>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/analysis_panel.h"
#include "app/languages.h"
#include "app/machine_dialog.h"
#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

// The catalogue tests loop over these codes and put them as they stand into the .ts and .qm file
// names, so each must match its files letter for letter. English is left out because the source
// texts are English. LanguageWindowTest has a list of its own with "en" in it, so a new language
// goes into both, and into the menu entries expected further down.
const char* const kTranslated[] = {"de", "zh_CN", "zh_TW"};

// The texts as a control shows them: "&&" is "&", a lone "&" marks the mnemonic.
QString Shown(QString text) {
  // The pair is parked as one control character first, or the removal of lone ampersands would
  // take it too: "Cut && &Paste" becomes "Cut \x01 &Paste", then "Cut \x01 Paste", then "Cut &
  // Paste".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// Measures line by line, since horizontalAdvance takes its text as a single run. An empty text
// gives 0.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// Every shown control of `top` whose text does not fit the room its box
// gives it, and every label whose text runs under another control.
std::vector<std::string> CutTexts(const QWidget& top) {
  std::vector<std::string> cut;
  // Names a control by its object name, or by its class where it has none. A label can be reported
  // more than once: for its own box and for each control it runs under.
  auto report = [&](const QWidget& w, const QString& text) {
    cut.push_back((w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName())
                      .toStdString() +
                  ": \"" + text.toStdString() + "\"");
  };
  // The search goes down through all levels, so controls inside nested panels are checked as well.
  const QList<QWidget*> widgets = top.findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    // The cursor's overlay lies over the graphs without hiding what is below.
    if (!w->isVisibleTo(&top) || w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    // Taken from each widget, since fonts may differ between controls of one window.
    const QFontMetrics metrics = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // QLabel treats "&" as a mnemonic mark only when it has a buddy; without one the ampersand
      // is drawn and must be measured.
      const QString text = label->buddy() ? Shown(label->text()) : label->text();
      if (text.isEmpty()) continue;
      // A wrapped label grows downwards, so its height for the given width decides; any other
      // label has to hold its widest line.
      const bool fits = label->wordWrap() ? label->heightForWidth(label->contentsRect().width()) <= label->height()
                                          : WidestLine(metrics, text) <= label->contentsRect().width();
      if (!fits) report(*label, text);
      // The overlap check below works with a box one line high and as wide as the unbroken text,
      // which says nothing about a wrapped label.
      if (label->wordWrap()) continue;
      // The text's own extent, where the label's alignment puts it.
      QRect ink(label->pos(), QSize(WidestLine(metrics, text), metrics.height()));
      // Right-aligned text spills to the left. A label at x 10 and 100 wide ends at 109; a text of
      // 130 then covers -20 to 109, and the clash is looked for on that side.
      if (label->alignment() & Qt::AlignRight) ink.moveRight(label->geometry().right());
      for (QWidget* other : widgets) {
        // Only siblings are compared: geometry() is in the parent's coordinates, so rectangles
        // under different parents can't be set against each other.
        if (other == label || other->parentWidget() != label->parentWidget() || !other->isVisibleTo(&top)) continue;
        if (qobject_cast<QLabel*>(other) || other->isWindow() || other->testAttribute(Qt::WA_TransparentForMouseEvents))
          continue;
        if (other->geometry().intersects(ink)) report(*label, text + "\" under " + other->objectName());
      }
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      // The style knows how much of the button its frame and padding take, so the room is asked of
      // it and not taken from the widget's width.
      const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      // The mnemonic mark takes no width and is stripped for measuring; the report keeps the raw
      // text, as it stands in the catalogue.
      if (metrics.horizontalAdvance(Shown(button->text())) > room.width()) report(*button, button->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      // The edit field is the box without its frame and arrow. Only the entry now selected is
      // measured, not the rest of the list.
      const QRect room =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      if (metrics.horizontalAdvance(combo->currentText()) > room.width()) report(*combo, combo->currentText());
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
      if (header->orientation() != Qt::Horizontal) continue;
      // The margin stands on both sides of a title: with 4 pixels each, a title of 50 needs a
      // section of at least 58.
      const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int section = 0; section < header->count(); ++section) {
        // A hidden section has size 0 and would be reported as cut.
        if (header->isSectionHidden(section)) continue;
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        if (header->fontMetrics().horizontalAdvance(text) + margin > header->sectionSize(section))
          report(*header, text);
      }
    }
  }
  return cut;
}

// One message of a .ts file with the context it stands in. An ordinary message also fills `forms`,
// with its single translation, so the checks can loop over `forms` alone. `type` is empty for a
// finished translation.
struct Entry {
  QString context;
  QString source;
  QString translation;
  QString type;
  bool numerus = false;
  QStringList forms;  // a numerus entry's forms, one a grammatical number
};

// Reads the file as a stream of XML tokens in one pass. Failures are EXPECTs because ASSERT can't
// be used in a function that returns a value; the caller stops on an empty list instead.
std::vector<Entry> ReadCatalogue(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<Entry> entries;
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) {
      // A context's name comes before its messages, so it is kept and applies to each message
      // until the next name.
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      Entry entry{context, {}, {}, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"), {}};
      // Each round reads one token and the loop ends at the closing message tag. The atEnd test
      // also ends it on a broken file, where that tag never comes.
      while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("message"))) {
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("source")) {
          entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
          entry.type = xml.attributes().value(QLatin1String("type")).toString();
          if (!entry.numerus) {
            entry.translation = xml.readElementText();
            // An empty translation still becomes a form, an empty one, which the test then
            // reports.
            entry.forms = {entry.translation};
            continue;
          }
          // The forms stand as elements inside the translation, with only layout between them.
          while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation")))
            if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) entry.forms.append(xml.readElementText());
          entry.translation = entry.forms.join(QLatin1Char('\n'));
        }
      }
      // Stored even when no translation element was found; `forms` is then empty, and the test
      // stops on that.
      entries.push_back(entry);
    }
  }
  // A file cut off halfway ends the loop like a complete one; only the reader's error tells them
  // apart.
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return entries;
}

// A set, so order and repetition don't count: "%1 of %2" matches a translation that puts %2 first.
// The pattern leaves out %n, which the test compares separately.
QSet<QString> Placeholders(const QString& text) {
  QSet<QString> found;
  static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
  for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) found.insert(m.captured());
  return found;
}

// Each "&&" shortens the shown text by one, and so does each mnemonic mark; a loss beyond the
// pairs means a mnemonic. "&Add" shrinks from 4 to 3 with no pair, so true; "A && B" shrinks from
// 6 to 5 with one pair, and 5 < 5 is false.
bool HasMnemonic(const QString& text) { return Shown(text).size() < text.size() - text.count(QStringLiteral("&&")); }

TEST(Catalogues, TranslateEverySourceWithItsPlaceholdersAndMnemonics) {
  std::map<std::string, QSet<QString>> sources;
  for (const char* language : kTranslated) {
    SCOPED_TRACE(language);
    const std::vector<Entry> entries =
        ReadCatalogue(QStringLiteral(ORVANE_SOURCE_DIR "/app/translations/orvane_%1.ts").arg(QLatin1String(language)));
    // With no entries the loop below would check nothing and pass.
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
      SCOPED_TRACE((e.context + " / " + e.source).toStdString());
      EXPECT_TRUE(e.type.isEmpty()) << "marked " << e.type.toStdString();  // unfinished, vanished, obsolete
      // German tells one from many; Chinese has a single form.
      if (e.numerus) {
        EXPECT_EQ(e.forms.size(), std::string(language) == "de" ? 2 : 1);
      }
      ASSERT_FALSE(e.forms.empty());
      for (const QString& form : e.forms) {
        EXPECT_FALSE(form.isEmpty());
        EXPECT_EQ(Placeholders(form), Placeholders(e.source)) << form.toStdString();
        EXPECT_EQ(form.contains(QStringLiteral("%n")), e.source.contains(QStringLiteral("%n"))) << form.toStdString();
        // Only the presence of a mnemonic has to agree; the letter may differ by language.
        EXPECT_EQ(HasMnemonic(form), HasMnemonic(e.source)) << form.toStdString();
        // In a Qt menu text a tab sets off the shortcut column, so a lost or added one would shift
        // it.
        EXPECT_EQ(form.count(QLatin1Char('\t')), e.source.count(QLatin1Char('\t')));
        EXPECT_EQ(form.startsWith(QLatin1Char('\n')), e.source.startsWith(QLatin1Char('\n')));
      }
      // The separator keeps context and source apart in the key, so "ab" with "c" can't pass for
      // "a" with "bc", and one source in two contexts counts as two.
      sources[language].insert(e.context + QLatin1Char('\x1f') + e.source);
    }
  }
  // The same sources in every language.
  EXPECT_EQ(sources["de"], sources["zh_CN"]);
  // Both Chinese sets are compared with the German one, which makes them equal to each other too.
  EXPECT_EQ(sources["de"], sources["zh_TW"]);
}

TEST(Catalogues, AreCompiledInWithQtsOwn) {
  for (const char* language : kTranslated) {
    SCOPED_TRACE(language);
    // A path starting with ":" is looked up in the Qt resources, not on disk, so this tests what
    // was built in, where the test above reads the source tree.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/i18n/orvane_%1.qm").arg(QLatin1String(language))));
    // Debian's qt6-translations-l10n is among the packages of every build.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/i18n/qtbase_%1.qm").arg(QLatin1String(language))));
  }
}

TEST(Languages, FollowTheLocaleUnlessOneWasChosen) {
  // An empty `chosen` leaves it to the locale. A locale without a catalogue gives English, a
  // script outweighs the territory (zh_Hant_CN gives zh_TW), and an unknown choice such as "xx"
  // counts as none.
  const struct {
    const char* chosen;
    const char* locale;
    const char* shown;
  } cases[] = {
      {"", "C", "en"},          {"", "en_US", "en"},       {"", "fr_FR", "en"},       {"", "de_DE", "de"},
      {"", "de_AT", "de"},      {"", "de_CH", "de"},       {"", "zh_CN", "zh_CN"},    {"", "zh_SG", "zh_CN"},
      {"", "zh_TW", "zh_TW"},   {"", "zh_HK", "zh_TW"},    {"", "zh_Hant_CN", "zh_TW"}, {"de", "zh_TW", "de"},
      {"en", "de_DE", "en"},    {"zh_TW", "C", "zh_TW"},   {"xx", "de_DE", "de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + " / " + c.locale);
    EXPECT_EQ(LanguageFor(QString::fromLatin1(c.chosen), QLocale(QString::fromLatin1(c.locale))).toStdString(), c.shown);
  }
}

TEST(Languages, AreKeptInTheSettings) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A file of its own keeps the user's real settings out of the test. It is declared before the
  // windows that hold a pointer to it, and so outlives them.
  QSettings settings(dir.filePath(QStringLiteral("orvane.ini")), QSettings::IniFormat);
  EXPECT_EQ(ChosenLanguage(settings), QString());
  SetChosenLanguage(settings, QStringLiteral("zh_CN"));
  EXPECT_EQ(ChosenLanguage(settings), QStringLiteral("zh_CN"));
  // Written past SetChosenLanguage, as a file edited by hand might be: reading has to turn an
  // unknown code into no choice.
  settings.setValue(QStringLiteral("language"), QStringLiteral("klingon"));
  EXPECT_EQ(ChosenLanguage(settings), QString());
  // An empty choice removes the key and doesn't store an empty value.
  SetChosenLanguage(settings, QString());
  EXPECT_FALSE(settings.contains(QStringLiteral("language")));

  // View ▸ Language writes the choice; the window's texts stay until the next start.
  MainWindow window(std::make_unique<testing::FakeUserPrompts>(), &settings);
  auto* menu = window.findChild<QMenu*>(QStringLiteral("languageMenu"));
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) entries << a->objectName();
  EXPECT_EQ(entries, QStringList({"language_system", "language_en", "language_de", "language_zh_CN", "language_zh_TW"}));
  EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("language_system"))->isChecked());
  window.findChild<QAction*>(QStringLiteral("language_de"))->trigger();
  EXPECT_EQ(settings.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
  // The text must still be English after the choice of German, which so far is only in the
  // settings.
  EXPECT_EQ(window.Page().addPointButton->text(), QStringLiteral("&Add Point"));
  EXPECT_EQ(window.Page().statusLine->text(), QStringLiteral("The language changes at the next start."));
  window.findChild<QAction*>(QStringLiteral("language_system"))->trigger();
  EXPECT_FALSE(settings.contains(QStringLiteral("language")));

  MainWindow again(std::make_unique<testing::FakeUserPrompts>(), &settings);
  SetChosenLanguage(settings, QStringLiteral("zh_TW"));
  // Made after the setting was changed, so its menu has to tick the stored language from the
  // start.
  MainWindow chosen(std::make_unique<testing::FakeUserPrompts>(), &settings);
  EXPECT_TRUE(chosen.findChild<QAction*>(QStringLiteral("language_zh_TW"))->isChecked());
}

// The window with the knife cam of the manual (limits, laws, a machine) in
// each language, against the same window in English.
class LanguageWindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Translators belong to the application, not to a window, so English is put back for the tests
  // that follow.
  void TearDown() override { InstallTranslators(QStringLiteral("en")); }

  // Call InstallTranslators first: the window is built here and is compared in the language then
  // installed. Both waits run the event loop; they let the layout take its final sizes and the
  // analysis finish before texts and numbers are read.
  static std::unique_ptr<MainWindow> OpenKnife() {
    auto window = std::make_unique<MainWindow>(std::make_unique<testing::FakeUserPrompts>());
    window->Files().LoadFile(QStringLiteral(ORVANE_SOURCE_DIR "/app/manual/designs/knife.orvane"));
    window->Page().lowerGraphCombo->setCurrentIndex(1);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Page().analysisPanel->Settled(); }));
    return window;
  }

  // `names` and `tips` have one entry a row; `values` is flat, row after row, with the columns
  // from 1 on. With four columns, column 1 of row 2 is at index 6.
  struct PanelText {
    QStringList names, values, tips;
  };
  static PanelText PanelOf(MainWindow& window) {
    PanelText text;
    const AnalysisPanel& panel = *window.Page().analysisPanel;
    // A missing cell adds an empty string, so the positions stay comparable between two windows.
    for (int row = 0; row < panel.rowCount(); ++row) {
      const QTableWidgetItem* name = panel.item(row, 0);
      text.names << (name ? name->text() : QString());
      text.tips << (name ? name->toolTip() : QString());
      for (int column = 1; column < panel.columnCount(); ++column)
        text.values << (panel.item(row, column) ? panel.item(row, column)->text() : QString());
    }
    return text;
  }
};

TEST_P(LanguageWindowTest, ShowsEveryTextWholeInTheWindowAndItsDialogs) {
  const QString language = QString::fromLatin1(GetParam());
  // English comes first because its tips serve as the keys for the translations below. Its texts
  // are copied out before the language is switched.
  InstallTranslators(QStringLiteral("en"));
  const std::unique_ptr<MainWindow> english = OpenKnife();
  const PanelText englishPanel = PanelOf(*english);
  const QString englishAdd = english->Page().addPointButton->text();

  InstallTranslators(language);
  const std::unique_ptr<MainWindow> window = OpenKnife();
  SCOPED_TRACE(language.toStdString());
  // For the "en" run the two texts are the same, so the check would fail there.
  if (language != QLatin1String("en")) {
    EXPECT_NE(window->Page().addPointButton->text(), englishAdd) << "no catalogue was loaded";
  }

  for (const std::string& text : CutTexts(*window)) ADD_FAILURE() << "cut in the window: " << text;
  // For a person to look at (docs/window_german.png is the German one).
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(window->grab().toImage().save(outDir + "/window_" + language + ".png"));

  // The panel: the same rows with the same numbers ("." in every language),
  // each name's tip the translation of the English one.
  const PanelText panel = PanelOf(*window);
  // An ASSERT, since the loop below indexes the English rows by this panel's row numbers.
  ASSERT_EQ(panel.names.size(), englishPanel.names.size());
  // Units and words drop out, while "|" keeps the cells apart. A decimal comma would show: "12,5"
  // shrinks to "125" and no longer equals "12.5".
  EXPECT_EQ(panel.values.join('|').remove(QRegularExpression(QStringLiteral("[^0-9.eE+\\-|]"))).toStdString(),
            englishPanel.values.join('|').remove(QRegularExpression(QStringLiteral("[^0-9.eE+\\-|]"))).toStdString());
  for (int row = 0; row < panel.names.size(); ++row) {
    SCOPED_TRACE(englishPanel.names[row].toStdString());
    // This looks the tip up through the translators now installed. In the English run, with no
    // translation found, translate returns the source itself, so the comparison holds there too.
    EXPECT_EQ(panel.tips[row],
              QCoreApplication::translate("orvane::ControlTips", englishPanel.tips[row].toUtf8().constData()));
    EXPECT_FALSE(panel.names[row].contains(QLatin1Char(','))) << panel.names[row].toStdString();
  }

  // This dialog and the About box are given the window and live on the stack, so they must be
  // destroyed before it; being declared after it sees to that.
  MachineDialog machine(window->Document().Profile(), window.get());
  machine.show();
  // Sizes are final only once the dialog has been shown and laid out, so CutTexts has to wait for
  // this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&machine));
  for (const std::string& text : CutTexts(machine)) ADD_FAILURE() << "cut in the Machine dialog: " << text;
  EXPECT_TRUE(machine.grab().toImage().save(outDir + "/machine_dialog_" + language + ".png"));

  CAboutDlg about(window.get());
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  for (const std::string& text : CutTexts(about)) ADD_FAILURE() << "cut in the About box: " << text;
  EXPECT_TRUE(about.grab().toImage().save(outDir + "/about_box_" + language + ".png"));
}

// The language code becomes the end of the test's name. GoogleTest allows only letters, digits and
// underscores there, so a code with a hyphen would need converting.
INSTANTIATE_TEST_SUITE_P(EachLanguage, LanguageWindowTest, ::testing::Values("en", "de", "zh_CN", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

TEST(AboutBox, SpeaksTheWindowsLanguage) {
  const struct {
    const char* language;
    const char* title;
    const char* version;
    const char* notice;
    const char* ok;
  } cases[] = {
      {"en", "About Orvane", "Orvane Version 1.0", "Electronic cam design tool", "OK"},
      {"zh_TW", "關於 Orvane", "Orvane 1.0 版", "電子凸輪曲線設計工具", "確定"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Has to come before the dialog is made, which is why each round builds a new one.
    InstallTranslators(QString::fromLatin1(c.language));
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8(c.title));
    // The controls are found by object name, which must stay the same in every language.
    EXPECT_EQ(about.findChild<QLabel*>("aboutVersion")->text(), QString::fromUtf8(c.version));
    EXPECT_EQ(about.findChild<QLabel*>("aboutNotice")->text(), QString::fromUtf8(c.notice));
    EXPECT_EQ(about.findChild<QPushButton*>("IDOK")->text(), QString::fromUtf8(c.ok));
  }
  // A plain TEST has no TearDown to put English back. The checks above are EXPECTs, so a failed
  // one doesn't keep this line from running.
  InstallTranslators(QStringLiteral("en"));
}

}  // namespace
}  // namespace orvane
