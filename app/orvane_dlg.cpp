#include "app/orvane_dlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "app/about_dlg.h"
#include "app/app_icon.h"
#include "app/number_text.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>  // windows.h without the min and max macros
#endif

namespace orvane {
namespace {

constexpr QSize kTemplateUnits(569, 384);
constexpr int kListColumnWidth = 140;
#ifdef Q_OS_WIN
// The About entry's system-menu command; the system keeps the low four bits.
constexpr unsigned kIdmAboutBox = 16;
#endif

const QString& AboutEntryText() {
  static const QString text = QStringLiteral(u"關於 Orvane(&A)...");
  return text;
}

std::filesystem::path ToFileSystemPath(const QString& path) {
  return QFileInfo(path).filesystemFilePath();
}

}  // namespace

COrvaneDlg::COrvaneDlg(std::unique_ptr<UserPrompts> prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_hIcon(AppIcon()),
      m_prompts(prompts ? std::move(prompts) : std::make_unique<QtUserPrompts>()) {
  setObjectName(QStringLiteral("IDD_MAIN_DIALOG"));
  setWindowTitle(QString());
  setFont(DialogFont());
  m_base = BaseUnitsOf(font());
  m_templateSize = DluToPixels(kTemplateUnits, m_base);
  CreateControls();
  setMinimumSize(m_templateSize);
  resize(m_templateSize);
  OnInitDialog();
}

COrvaneDlg::~COrvaneDlg() = default;

void COrvaneDlg::Place(QWidget* widget, const QRect& dialogUnits, Anchor anchor) {
  widget->setParent(this);
  const QRect pixels = DluToPixels(dialogUnits, m_base);
  m_placements.push_back({widget, pixels, anchor});
  widget->setGeometry(pixels);
}

QLabel* COrvaneDlg::AddStatic(const QString& text, const QRect& dialogUnits, Anchor anchor,
                              bool wordWrap) {
  auto* label = new QLabel(text, this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(wordWrap);
  Place(label, dialogUnits, anchor);
  if (!wordWrap) WidenToContents(label);
  return label;
}

// The template's widths fit the Windows dialog font; a wider font must not cut
// the ends off texts.
void COrvaneDlg::WidenToContents(QWidget* widget) {
  for (Placement& p : m_placements) {
    if (p.widget != widget) continue;
    p.atTemplateSize.setWidth(std::max(p.atTemplateSize.width(), widget->sizeHint().width()));
    widget->setGeometry(PlaceControl(p.atTemplateSize, p.anchor, size() - m_templateSize));
  }
}

QPushButton* COrvaneDlg::AddButton(const char* id, const QString& text, const QRect& dialogUnits) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(id));
  button->setAutoDefault(false);
  button->setDefault(false);
  button->installEventFilter(this);  // Enter presses the focused button
  Place(button, dialogUnits, Anchor::Right);
  return button;
}

// The template, control by control in its order, which is also the tab order.
void COrvaneDlg::CreateControls() {
  m_positionGraph.setObjectName(QStringLiteral("IDC_POSITION_GRAPH"));
  Place(&m_positionGraph, QRect(41, 28, 265, 155), Anchor::UpperGraph);

  m_pointList.setObjectName(QStringLiteral("IDC_POINT_LIST"));
  Place(&m_pointList, QRect(314, 14, 230, 70), Anchor::Right);

  m_velocityGraph.setObjectName(QStringLiteral("IDC_VELOCITY_GRAPH"));
  Place(&m_velocityGraph, QRect(41, 209, 265, 155), Anchor::LowerGraph);

  QPushButton* deleteButton = AddButton("IDC_DELETE", QStringLiteral("Delete"), QRect(494, 87, 50, 14));

  m_rangeEdit.setObjectName(QStringLiteral("IDC_MASTER_RANGE"));
  Place(&m_rangeEdit, QRect(394, 116, 40, 14), Anchor::Right);
  AddStatic(QStringLiteral("Master range: "), QRect(344, 119, 46, 8), Anchor::Right);

  m_masterEdit.setObjectName(QStringLiteral("IDC_MASTER_POSITION"));
  Place(&m_masterEdit, QRect(394, 139, 40, 14), Anchor::Right);
  AddStatic(QStringLiteral("Master Position(PPU): "), QRect(318, 142, 73, 8), Anchor::Right);

  m_slaveEdit.setObjectName(QStringLiteral("IDC_SLAVE_POSITION"));
  Place(&m_slaveEdit, QRect(394, 155, 40, 14), Anchor::Right);
  AddStatic(QStringLiteral("Slave Position(PPU): "), QRect(319, 158, 68, 8), Anchor::Right);

  QPushButton* clearAll = AddButton("IDC_CLEAR_ALL", QStringLiteral("Clear All"), QRect(439, 87, 50, 14));
  QPushButton* addPoint = AddButton("IDC_ADD_POINT", QStringLiteral("Add Point"), QRect(446, 154, 50, 14));
  QPushButton* set = AddButton("IDC_SET", QStringLiteral("Set"), QRect(446, 116, 50, 14));

  // The template's 30 units include the dropped list; the closed box takes its
  // own height (and, once it has its entries, the width they need).
  m_interpolationCombo.setObjectName(QStringLiteral("IDC_INTERPOLATION_TYPE"));
  m_interpolationCombo.setEditable(false);
  m_interpolationCombo.setSizeAdjustPolicy(QComboBox::AdjustToContents);  // a size hint that follows the entries
  Place(&m_interpolationCombo, QRect(394, 179, 65, 30), Anchor::Right);
  m_placements.back().atTemplateSize.setHeight(m_interpolationCombo.sizeHint().height());
  m_interpolationCombo.setGeometry(m_placements.back().atTemplateSize);
  AddStatic(QStringLiteral("Interpolation Type: "), QRect(329, 180, 61, 8), Anchor::Right);

  QPushButton* save = AddButton("IDC_SAVE", QStringLiteral("Save"), QRect(489, 199, 50, 14));
  AddStatic(QStringLiteral("Position"), QRect(16, 15, 25, 8), Anchor::Fixed);
  AddStatic(QStringLiteral("Velocity"), QRect(16, 196, 27, 8), Anchor::BelowUpperGraph);
  AddStatic(QStringLiteral("Slave"), QRect(20, 53, 18, 8), Anchor::Fixed);
  AddStatic(QStringLiteral("Master"), QRect(268, 186, 23, 8), Anchor::UpperGraphCorner);
  QPushButton* load = AddButton("IDC_LOAD", QStringLiteral("Load"), QRect(489, 221, 50, 14));

  // Not in the template: shown while a spline could not be fitted.
  m_fallbackNotice = AddStatic(
      QStringLiteral("Spline could not be fitted through these points; showing Line."),
      QRect(318, 199, 165, 26), Anchor::Right, true);
  m_fallbackNotice->setObjectName(QStringLiteral("lineFallbackNotice"));
  QPalette notice = m_fallbackNotice->palette();
  notice.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
  m_fallbackNotice->setPalette(notice);
  m_fallbackNotice->hide();

  QWidget* tabOrder[] = {&m_pointList, deleteButton,         &m_rangeEdit, &m_masterEdit,
                         &m_slaveEdit, clearAll,             addPoint,     set,
                         &m_interpolationCombo, save,        load};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  connect(addPoint, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedAddPoint);
  connect(clearAll, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedClearAll);
  connect(deleteButton, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedDelete);
  connect(set, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedSet);
  connect(save, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedSave);
  connect(load, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedLoad);
  connect(&m_masterEdit, &QLineEdit::returnPressed, this, &COrvaneDlg::OnBnClickedAddPoint);
  connect(&m_slaveEdit, &QLineEdit::returnPressed, this, &COrvaneDlg::OnBnClickedAddPoint);
  connect(&m_rangeEdit, &QLineEdit::returnPressed, this, &COrvaneDlg::OnBnClickedSet);
}

void COrvaneDlg::OnInitDialog() {
#ifdef Q_OS_WIN
  if (HMENU systemMenu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kIdmAboutBox,
                reinterpret_cast<LPCWSTR>(AboutEntryText().utf16()));
  }
#endif
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &COrvaneDlg::ShowAboutBox);

  setWindowIcon(m_hIcon);

  m_pointList.setModel(&m_pointModel);
  m_pointList.setShowGrid(true);
  m_pointList.setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pointList.setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_pointList.setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pointList.setWordWrap(false);
  m_pointList.setTabKeyNavigation(false);  // Tab leaves the list, as in a dialog
  m_pointList.horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_pointList.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  m_pointList.horizontalHeader()->setStretchLastSection(false);
  m_pointList.horizontalHeader()->setSectionsClickable(false);  // a report view's header selects nothing
  m_pointList.setCornerButtonEnabled(false);
  m_pointList.setColumnWidth(0, kListColumnWidth);
  m_pointList.setColumnWidth(1, kListColumnWidth);
  // Fixed row heights keep a reset of 10^5 rows from measuring each row.
  QHeaderView* rows = m_pointList.verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(m_pointList.fontMetrics().height() + 4);
  rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The selection stays visible while another control has the focus.
  QPalette listPalette = m_pointList.palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
  m_pointList.setPalette(listPalette);
  connect(m_pointList.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &COrvaneDlg::OnLvnItemchangedPointList);

  m_positionGraph.SetPlotColor(0xFFFFFF);
  m_positionGraph.SetElementSymbolType(0, 3);
  m_positionGraph.SetElementColor(0, 0xFF0000);
  m_positionGraph.SetElementColor(1, 0x0000FF);
  m_positionGraph.SetElementColor(2, 0x0000FF);
  m_positionGraph.SetElementVisible(0, true);
  m_positionGraph.SetElementVisible(1, false);
  m_positionGraph.SetElementVisible(2, true);
  m_positionGraph.SetElementLineWidth(0, 5);
  m_positionGraph.SetElementLineWidth(1, 2);
  m_positionGraph.SetElementLineWidth(2, 2);
  m_velocityGraph.SetPlotColor(0xFFFFFF);
  m_velocityGraph.SetElementColor(1, 0x0000FF);
  m_velocityGraph.SetElementVisible(1, true);

  m_rangeEdit.setText(QStringLiteral("1"));

  for (const InterpolationMethod& method : kInterpolationMethods) {
    m_interpolationCombo.addItem(QString::fromUtf8(method.selectorText.data(),
                                                   static_cast<qsizetype>(method.selectorText.size())));
  }
  m_interpolationCombo.setCurrentIndex(0);
  WidenToContents(&m_interpolationCombo);
  connect(&m_interpolationCombo, &QComboBox::currentIndexChanged, this,
          &COrvaneDlg::OnCbnSelchangeInterpolationType);

  m_masterMin = 0.0;
  m_masterRange = 1.0;
  m_points.ClearPoints();
  m_selectedRow = 1.0;
  Recompute();

  m_pointList.setFocus();
}

void COrvaneDlg::Recompute() {
  m_pointModel.Reset();

  m_positionGraph.ClearElement(0);
  m_positionGraph.ClearElement(1);
  m_positionGraph.ClearElement(2);
  m_velocityGraph.ClearElement(1);

  const auto type = static_cast<InterpolationType>(m_interpolationCombo.currentIndex());
  const CamTableResult& result = m_computer.Compute(m_points, m_masterRange, type);

  const std::size_t rowCount = m_points.RowCount();
  for (std::size_t i = 0; i < rowCount; ++i) {
    const CamPointNode node = m_points.Row(i);
    m_positionGraph.PlotPoint(0, node.master, node.slave);
    m_positionGraph.PlotPoint(1, node.master, node.slave);
  }
  m_positionGraph.PlotPoint(0, m_masterRange, 0.0);
  m_positionGraph.PlotPoint(1, m_masterRange, 0.0);

  for (int k = 0; k < kCamTableSize; ++k) {
    m_positionGraph.PlotPoint(2, result.sampleMaster[k], result.camTable[k]);
    m_velocityGraph.PlotPoint(1, result.sampleMaster[k], result.velocity[k]);
  }
  m_camTable = result.camTable;

  m_positionGraph.SetAxisRange(m_masterMin, m_masterRange, result.positionRange.yMin,
                               result.positionRange.yMax);
  m_velocityGraph.SetAxisRange(m_masterMin, m_masterRange, result.velocityRange.yMin,
                               result.velocityRange.yMax);

  m_fallbackNotice->setVisible(result.lineFallback);
}

bool COrvaneDlg::ReadNumber(const QLineEdit& edit, const QString& boxName, double& value) {
  const QString text = edit.text();
  const NumberTextResult parsed = ParseNumberText(text.toStdString());
  if (parsed.ok()) {
    value = parsed.value;
    return true;
  }
  const QString reason = QString::fromLatin1(DescribeNumberTextError(parsed.error));
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = parsed.error == NumberTextError::Empty
                     ? QStringLiteral("%1: the box %2.").arg(boxName, reason)
                     : QStringLiteral("%1: \"%2\" %3.").arg(boxName, text.trimmed(), reason);
  message.detail = QStringLiteral(
      "Type one number such as 1.5, -2e3 or .5, with \".\" as the decimal point.");
  m_prompts->ShowWarning(this, message);
  return false;
}

void COrvaneDlg::OnBnClickedAddPoint() {
  double master = 0.0;
  double slave = 0.0;
  if (!ReadNumber(m_masterEdit, QStringLiteral("Master Position"), master)) return;
  if (!ReadNumber(m_slaveEdit, QStringLiteral("Slave Position"), slave)) return;
  m_points.InsertPoint(master, slave);
  Recompute();
}

void COrvaneDlg::OnBnClickedClearAll() {
  m_points.ClearPoints();
  Recompute();
}

void COrvaneDlg::OnBnClickedDelete() {
  if (m_selectedRow <= 0) return;
  m_points.DeleteRow(m_selectedRow);
  Recompute();
}

void COrvaneDlg::OnLvnItemchangedPointList() {
  const QItemSelection selection = m_pointList.selectionModel()->selection();
  if (selection.isEmpty()) return;
  int lowest = INT_MAX;
  for (const QItemSelectionRange& range : selection) lowest = std::min(lowest, range.top());
  m_selectedRow = lowest;
}

void COrvaneDlg::OnBnClickedSet() {
  double range = 0.0;
  if (!ReadNumber(m_rangeEdit, QStringLiteral("Master range"), range)) return;
  m_masterRange = range;
  Recompute();
}

void COrvaneDlg::OnCbnSelchangeInterpolationType() { Recompute(); }

void COrvaneDlg::OnBnClickedSave() {
  const QString path = m_prompts->AskSavePath(
      this, {QStringLiteral("txt files(*.txt)"), QStringLiteral("txt"), QStringLiteral("*.txt")});
  if (path.isEmpty()) return;
  const SaveResult result = SaveCamFiles(ToFileSystemPath(path), m_camTable, m_points, m_masterRange);
  if (!result.ok) ReportFileError(result.error, path);
}

void COrvaneDlg::OnBnClickedLoad() {
  const QString path = m_prompts->AskOpenPath(
      this, {QStringLiteral("csv files(*.csv)"), QStringLiteral("csv"), QStringLiteral("*.csv")});
  if (path.isEmpty()) return;
  LoadResult result = LoadPointsFile(ToFileSystemPath(path));
  if (!result.ok) {
    ReportFileError(result.error, path);
    return;
  }
  // Kept until the new profile is computed: without the memory for that, the
  // window goes back to it.
  CamPointList previousPoints = std::exchange(m_points, std::move(result.value.points));
  const double previousRange = std::exchange(m_masterRange, result.value.masterRange);
  const double previousRow = std::exchange(m_selectedRow, result.value.selectedRow);
  try {
    Recompute();
  } catch (const std::bad_alloc&) {
    m_points = std::move(previousPoints);
    m_masterRange = previousRange;
    m_selectedRow = previousRow;
    Recompute();
    FileError error;
    error.message = QDir::toNativeSeparators(path).toStdString() +
                    ": not enough memory to compute the cam table";
    ReportFileError(error, path);
    return;
  }
  // The box shows the range in use, so that Set does not bring back an old one.
  m_rangeEdit.setText(QString::fromStdString(FormatShortest(m_masterRange)));
}

void COrvaneDlg::ReportFileError(const FileError& error, const QString& path) {
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = QString::fromStdString(error.message);
  message.detail = QString::fromStdString(error.detail);
  // "Cannot oepn the file" alone does not say which file.
  const QString fileName = QFileInfo(path).fileName();
  if (!message.text.contains(fileName) && !message.detail.contains(fileName)) {
    const QString shown = QDir::toNativeSeparators(path);
    message.detail = message.detail.isEmpty() ? shown : shown + QStringLiteral(": ") + message.detail;
  }
  m_prompts->ShowWarning(this, message);
}

void COrvaneDlg::ShowAboutBox() {
  CAboutDlg about(this);
  about.exec();
}

QMenu* COrvaneDlg::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  // Keep the separator that sets the entry apart, as in a system menu.
  menu->setSeparatorsCollapsible(false);
  menu->addSeparator();
  QAction* about = menu->addAction(AboutEntryText());
  about->setObjectName(QStringLiteral("IDM_ABOUTBOX"));
  connect(about, &QAction::triggered, this, &COrvaneDlg::ShowAboutBox);
  return menu;
}

namespace {
bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}
}  // namespace

// Enter and Esc reach the dialog only when no control took them; a dialog
// would close on them, this window does not.
void COrvaneDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || IsEnter(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool COrvaneDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      button->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void COrvaneDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const QSize extra = size() - m_templateSize;
  for (const Placement& p : m_placements)
    p.widget->setGeometry(PlaceControl(p.atTemplateSize, p.anchor, extra));
}

#ifdef Q_OS_WIN
bool COrvaneDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const auto* msg = static_cast<const MSG*>(message);
  if (eventType == "windows_generic_MSG" && msg->message == WM_SYSCOMMAND &&
      (msg->wParam & 0xFFF0) == kIdmAboutBox) {
    ShowAboutBox();
    *result = 0;
    return true;
  }
  return QDialog::nativeEvent(eventType, message, result);
}
#else
void COrvaneDlg::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  menu->exec(event->globalPos());
  event->accept();
}
#endif

}  // namespace orvane
