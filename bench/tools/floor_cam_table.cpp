// The floor orvane-table's plain run is measured against: the least a program
// can do for `orvane-table --type natural POINTS.csv CAM.txt` on a file in
// the form Save writes, in plain C++ without the project's code. read()
// through one reused buffer, std::from_chars, one Thomas sweep for the
// natural spline's second derivatives (the coefficients only of the sampled
// segments), the 1000 running-sum samples, C's "%f" by integer arithmetic,
// and the same writes as orvane-table's save: both files through 64 KiB
// writes into new files beside their targets, each flushed to the device,
// then renamed into place.
//
// Its outputs are byte for byte orvane-table's (bench_floor checks them), so
// its arithmetic is the program's, operation for operation: the sweep's
// elimination and substitution and the cubic's coefficients and evaluation
// in the same order, compiled without contraction.
//
// Accepts only what the floor needs: "master, slave" records separated by
// line ends, ascending masters, the first record the head (0, 0) and the last
// "<range>, 0". Anything else exits 1 with a line on stderr.
//
// usage: floor_cam_table POINTS.csv CAMTABLE.txt

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "floor_cam_table: %s\n", what);
  std::exit(1);
}

constexpr std::size_t kReadBuffer = 1 << 16;
constexpr std::size_t kWriteBuffer = 1 << 16;
constexpr std::ptrdiff_t kMargin = 512;

// The records as knots: x[0] = y[0] = 0 (the head), then every record.
void ReadKnots(const char* path, std::vector<double>& x, std::vector<double>& y) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open the points file");
  struct stat st {};
  ::fstat(fd, &st);
  const std::size_t expected = static_cast<std::size_t>(st.st_size) / 16 + 2;
  x.reserve(expected);
  y.reserve(expected);
  std::vector<char> buffer(kReadBuffer + 1);
  std::size_t kept = 0;  // bytes of an unfinished record carried to the next read
  bool end = false;
  while (!end) {
    const ssize_t got = ::read(fd, buffer.data() + kept, kReadBuffer - kept);
    if (got < 0) Fail("cannot read the points file");
    end = got == 0;
    const char* p = buffer.data();
    const char* const last = p + kept + static_cast<std::size_t>(got);
    for (;;) {
      while (p != last && (*p == '\r' || *p == '\n')) ++p;
      // A record is far shorter than the margin: one that may go on in the
      // next read waits for it.
      if (!end && last - p < kMargin) break;
      if (p == last) break;
      double master = 0.0, slave = 0.0;
      auto r = std::from_chars(p, last, master);
      if (r.ec != std::errc() || r.ptr + 2 > last || r.ptr[0] != ',' || r.ptr[1] != ' ') {
        Fail("not a \"master, slave\" record");
      }
      r = std::from_chars(r.ptr + 2, last, slave);
      if (r.ec != std::errc()) Fail("not a \"master, slave\" record");
      p = r.ptr;
      x.push_back(master);
      y.push_back(slave);
    }
    kept = static_cast<std::size_t>(last - p);
    std::memmove(buffer.data(), p, kept);
  }
  ::close(fd);
  if (x.size() < 3 || x[0] != 0.0 || y[0] != 0.0 || y.back() != 0.0) Fail("not a saved profile");
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    if (!(x[i] < x[i + 1])) Fail("masters not ascending");
  }
}

// "%f" of |value| < 2^64 by integer arithmetic, rounded half to even on the
// exact binary value as printf rounds.
char* Fixed6(char* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased >= 1023 + 64) Fail("a value beyond the floor's %f");
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int shift = 1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    shift = 1075 - biased;
  }
  __extension__ typedef unsigned __int128 U128;
  std::uint64_t scaled = 0;
  if (shift <= 0) {
    scaled = static_cast<std::uint64_t>((static_cast<U128>(mantissa) << -shift) * 1'000'000);
  } else if (shift < 127) {
    const U128 product = static_cast<U128>(mantissa) * 1'000'000;
    const U128 quotient = product >> shift;
    const U128 remainder = product - (quotient << shift);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    scaled = static_cast<std::uint64_t>(quotient);
    if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
  }
  if (std::signbit(value)) *out++ = '-';
  out = std::to_chars(out, out + 24, scaled / 1'000'000).ptr;
  *out++ = '.';
  std::uint32_t fraction = static_cast<std::uint32_t>(scaled % 1'000'000);
  for (int i = 5; i >= 0; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return out + 6;
}

// A file replaced in one step: written beside the target, flushed, renamed.
class NewFile {
 public:
  explicit NewFile(std::string target) : target_(std::move(target)) {
    const std::size_t slash = target_.rfind('/');
    temporary_ = (slash == std::string::npos ? std::string() : target_.substr(0, slash + 1)) +
                 ".floor-" + std::to_string(::getpid()) + "-" +
                 target_.substr(slash == std::string::npos ? 0 : slash + 1);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail("cannot create a new file");
    buffer_.resize(kWriteBuffer);
  }
  void Put(const char* text, std::size_t size) {
    if (used_ + size > buffer_.size()) Flush();
    std::memcpy(buffer_.data() + used_, text, size);
    used_ += size;
  }
  void Finish() {
    Flush();
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) Fail("cannot write a new file");
  }
  void Commit() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("cannot rename a new file");
  }

 private:
  void Flush() {
    for (std::size_t done = 0; done < used_;) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
      if (n < 0) Fail("cannot write a new file");
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
  }
  std::string target_, temporary_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: floor_cam_table POINTS.csv CAMTABLE.txt");
  std::vector<double> x, y;
  ReadKnots(argv[1], x, y);
  // The head's record is the knot at 0, the closing one the last knot.
  const std::size_t records = x.size();  // head, points, closing record
  const double range = x.back();
  const int n = static_cast<int>(records - 1);  // segments

  // Natural ends: M[0] = M[n] = 0. g and z as the program's sweep makes them.
  std::vector<double> g(records), z(records);
  auto h = [&](int i) { return x[i + 1] - x[i]; };
  {
    const double slope0 = (y[1] - y[0]) / h(0);
    double slope = (y[2] - y[1]) / h(1);
    const double diag0 = (h(0) + h(1)) * 2;
    g[1] = h(1) / diag0;
    z[1] = ((slope - slope0) * 6) / diag0;
    double width = h(1);
    for (int i = 2; i < n; ++i) {
      const double before = width;
      const double slopeBefore = slope;
      width = x[i + 1] - x[i];
      slope = (y[i + 1] - y[i]) / width;
      const double row = (slope - slopeBefore) * 6;
      const double pivot = (before + width) * 2 - g[i - 1] * before;
      g[i] = width / pivot;
      z[i] = (row - z[i - 1] * before) / pivot;
    }
  }
  // Back substitution into z: M[i] = z[i] - g[i]·M[i+1].
  z[n] = 0.0;
  for (int i = n - 1; i >= 1; --i) z[i] = z[i] - g[i] * z[i + 1];
  z[0] = 0.0;

  char line[160];
  NewFile table(argv[2]);
  const double step = range / 1000.0;
  double p = 0.0;
  int s = 0;
  for (int k = 0; k < 1000; ++k) {
    while (s < n - 1 && !(x[s + 1] >= p)) ++s;
    const double width = h(s), M0 = z[s], M1 = z[s + 1];
    const double a = y[s];
    const double b = (y[s + 1] - y[s]) / width - (width * 0.5) * M0 - (M1 - M0) * (width / 6);
    const double c = M0 * 0.5;
    const double d = (M1 - M0) / (width * 6);
    const double t = p - x[s];
    const double position = ((b * t + a) + (t * t) * c) + ((t * t) * t) * d;
    char* end = Fixed6(line, position);
    *end++ = '\r';
    *end++ = '\n';
    table.Put(line, static_cast<std::size_t>(end - line));
    p = step + p;
  }

  std::string rawPath = argv[2];
  if (rawPath.size() < 4 || rawPath.compare(rawPath.size() - 4, 4, ".txt") != 0) {
    Fail("the cam table's name must end in .txt");
  }
  rawPath.replace(rawPath.size() - 4, 4, "_raw.csv");
  NewFile raw(rawPath);
  for (std::size_t i = 0; i + 1 < records; ++i) {
    char* end = Fixed6(line, x[i]);
    *end++ = ',';
    *end++ = ' ';
    end = Fixed6(end, y[i]);
    *end++ = '\r';
    *end++ = '\n';
    raw.Put(line, static_cast<std::size_t>(end - line));
  }
  char* end = Fixed6(line, range);
  std::memcpy(end, ", 0\r\n", 5);
  raw.Put(line, static_cast<std::size_t>(end + 5 - line));

  table.Finish();
  raw.Finish();
  table.Commit();
  raw.Commit();
  return 0;
}
