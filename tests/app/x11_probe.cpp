// Helper of the smoke test, for an X server that has no window manager:
//   orvane_x11_probe shot WINDOW OUT.png   grabs the window once it shows a
//                                          picture (several colours, white plot
//                                          areas) and writes it; exit 1 if not
//   orvane_x11_probe close WINDOW          asks the window to close, as a
//                                          window manager's close box does
//                                          (WM_DELETE_WINDOW)
//   orvane_x11_probe readout A.png B.png   exit 0 when the band below the
//                                          graphs (where the cursor readout
//                                          stands) differs between two shots
//   orvane_x11_probe graphs A.png B.png    exit 0 when the graphs' column is
//                                          the same in both shots and holds
//                                          a drawn curve (pure red pixels)
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

int Close(xcb_window_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11_probe: cannot connect to the X server\n");
    return 1;
  }
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // A round trip, so that the server has handled the event before the
  // connection goes: hung up at once, the event can be lost.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return 0;
}

struct Picture {
  int colours = 0;
  double whiteShare = 0.0;
};

Picture Describe(const QImage& image) {
  QSet<QRgb> colours;
  long white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y) | 0xFF000000u;
      if (colours.size() < 1000) colours.insert(p);
      white += p == 0xFFFFFFFFu;
    }
  const double area = double(image.width()) * image.height();
  return {int(colours.size()), area > 0 ? white / area : 0.0};
}

int Shot(int argc, char** argv, xcb_window_t window, const char* out) {
  QGuiApplication app(argc, argv);
  QElapsedTimer clock;
  clock.start();
  QImage image;
  Picture picture;
  // The window may still be painting its first frame.
  do {
    image = app.primaryScreen()->grabWindow(window).toImage();
    picture = Describe(image);
    if (picture.colours >= 8 && picture.whiteShare > 0.15) break;
    QThread::msleep(100);
  } while (clock.elapsed() < 10000);
  if (!image.save(QString::fromLocal8Bit(out))) {
    std::fprintf(stderr, "x11_probe: cannot write %s\n", out);
    return 1;
  }
  std::printf("x11_probe: %dx%d, %d colours, %.0f%% white\n", image.width(), image.height(),
              picture.colours, picture.whiteShare * 100);
  if (image.width() < 600 || image.height() < 400 || picture.colours < 8 || picture.whiteShare <= 0.15) {
    std::fprintf(stderr, "x11_probe: the window does not show the expected picture\n");
    return 1;
  }
  return 0;
}

// The readout's band: below the lower graph, left of the right-hand column.
int Readout(const char* before, const char* after) {
  const QImage a(QString::fromLocal8Bit(before));
  const QImage b(QString::fromLocal8Bit(after));
  if (a.isNull() || b.isNull() || a.size() != b.size()) {
    std::fprintf(stderr, "x11_probe: cannot compare %s and %s\n", before, after);
    return 1;
  }
  int changed = 0;
  for (int y = a.height() * 94 / 100; y < a.height(); ++y)
    for (int x = a.width() * 5 / 100; x < a.width() * 54 / 100; ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  std::printf("x11_probe: %d pixels of the readout band changed\n", changed);
  return changed > 20 ? 0 : 1;
}

// The graphs' column: left of the right-hand column, below the menu bar and
// above the readout's band.
int Graphs(const char* first, const char* second) {
  const QImage a = QImage(QString::fromLocal8Bit(first)).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(QString::fromLocal8Bit(second)).convertToFormat(QImage::Format_RGB32);
  if (a.isNull() || b.isNull() || a.size() != b.size()) {
    std::fprintf(stderr, "x11_probe: cannot compare %s and %s\n", first, second);
    return 1;
  }
  int differing = 0, curve = 0;
  for (int y = a.height() * 4 / 100; y < a.height() * 93 / 100; ++y)
    for (int x = 0; x < a.width() * 54 / 100; ++x) {
      differing += a.pixel(x, y) != b.pixel(x, y);
      curve += a.pixel(x, y) == qRgb(0xFF, 0, 0);
    }
  std::printf("x11_probe: %d pixels of the graphs differ, %d curve pixels\n", differing, curve);
  return differing == 0 && curve > 500 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: orvane_x11_probe shot WINDOW OUT.png | close WINDOW | readout A.png B.png | graphs A.png B.png\n");
    return 2;
  }
  const std::string command = argv[1];
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
  if (command == "close" && argc == 3) return Close(window);
  if (command == "shot" && argc == 4) return Shot(argc, argv, window, argv[3]);
  if (command == "readout" && argc == 4) return Readout(argv[2], argv[3]);
  if (command == "graphs" && argc == 4) return Graphs(argv[2], argv[3]);
  std::fprintf(stderr, "usage: orvane_x11_probe shot WINDOW OUT.png | close WINDOW | readout A.png B.png | graphs A.png B.png\n");
  return 2;
}
