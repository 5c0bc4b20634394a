#include "platform/terminal/pdf_module.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/terminal/page_layout.h"

namespace fd {

namespace {

// US letter in points; a quarter inch kept clear on every side, as a printer's margins.
constexpr double page_width = 612, page_height = 792, margin = 18;
constexpr double line_pitch = (page_height - 2 * margin) / PageLayout::lines_per_page;
constexpr int narrowest = 80;  // a short report keeps the 80-column form's type size
constexpr const char* font_family = "DejaVu Sans Mono";

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Where cairo's bytes go: the open file, remembering why a write failed.
struct Sink {
  int fd = -1;
  int error = 0;
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  while (length > 0) {
    ssize_t n = ::write(sink->fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      sink->error = errno;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Draws the pages; the text of each pass goes in as text, so the PDF can be searched and
// read back, with every glyph placed on its column exactly.
class Renderer {
 public:
  Renderer(Sink& sink, const std::string& title, int columns)
      : surface_(cairo_pdf_surface_create_for_stream(write_to_sink, &sink, page_width, page_height)),
        cr_(cairo_create(surface_)) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_select_font_face(cr_, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 100);
    cairo_text_extents_t em;
    cairo_text_extents(cr_, "0", &em);
    pitch_ = (page_width - 2 * margin) / columns;
    if (em.x_advance > 0) cairo_set_font_size(cr_, 100 * pitch_ / em.x_advance);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    // The glyph box centred on its line, so box characters meet the lines above and below.
    baseline_ = (line_pitch + fe.ascent - fe.descent) / 2;
    font_ = cairo_get_scaled_font(cr_);
  }
  ~Renderer() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void page(const PageLayout::Page& page) {
    for (std::size_t n = 0; n < page.lines.size(); ++n)
      for (const auto& pass : page.lines[n].passes) draw(pass, margin + n * line_pitch + baseline_);
    cairo_show_page(cr_);
  }

  // Everything out; false when cairo or the file refused.
  bool finish() {
    cairo_surface_finish(surface_);
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

 private:
  void draw(const std::u32string& pass, double y) {
    std::string text;
    glyphs_.clear();
    clusters_.clear();
    for (std::size_t col = 0; col < pass.size(); ++col) {
      if (pass[col] == U' ') continue;
      std::string bytes = utf8(pass[col]);
      text += bytes;
      glyphs_.push_back({glyph(pass[col], bytes), margin + col * pitch_, y});
      clusters_.push_back({static_cast<int>(bytes.size()), 1});
    }
    if (glyphs_.empty()) return;
    cairo_show_text_glyphs(cr_, text.data(), static_cast<int>(text.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                           cairo_text_cluster_flags_t{});
  }

  unsigned long glyph(char32_t c, const std::string& bytes) {
    auto known = glyph_of_.find(c);
    if (known != glyph_of_.end()) return known->second;
    cairo_glyph_t* found = nullptr;
    int count = 0;
    unsigned long index = 0;  // the font's "missing" box
    if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, bytes.data(), static_cast<int>(bytes.size()), &found, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
      index = found[0].index;
    cairo_glyph_free(found);
    glyph_of_.emplace(c, index);
    return index;
  }

  cairo_surface_t* surface_;
  cairo_t* cr_;
  cairo_scaled_font_t* font_ = nullptr;
  double pitch_ = 0, baseline_ = 0;
  std::unordered_map<char32_t, unsigned long> glyph_of_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
};

// The program's clock failed; the program has the reason.
struct ClockFailed {};

class PdfPrinter {
 public:
  PdfPrinter(std::string path, std::string program, fd_pdf_clock now, void* clock_context)
      : path_(std::move(path)), folder_(!path_.empty() && path_.back() == '/'), program_(std::move(program)), now_(now),
        clock_context_(clock_context) {}

  void write(std::string_view bytes) {
    if (!started_) {
      fd_pdf_time t{};
      if (now_(clock_context_, &t) != 0) throw ClockFailed{};
      began_ = DateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
      started_ = true;
    }
    layout_.feed(bytes);
  }

  // On a fault the run's pages are kept, so a repeated finish() tries again.
  void finish() {
    if (!started_) return;
    if (layout_.inked()) write_pdf();
    drop();
  }

  void drop() {
    layout_ = PageLayout();
    started_ = false;
  }

 private:
  void write_pdf() {
    std::string path = path_;
    int fd = -1;
    if (!folder_) {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", began_.year % 10000, began_.month % 100,
                    began_.day % 100, began_.hour % 100, began_.minute % 100, began_.second % 100);
      const std::string stem = path_ + program_ + stamp;
      // Two runs in the same second must not overwrite each other's PDF.
      for (int n = 1; fd < 0 && n < 1000; ++n) {
        path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf";
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
      }
    }
    if (fd < 0) throw fault(path, errno);

    Sink sink{fd};
    bool written;
    {
      std::string title = path.substr(path.rfind('/') + 1);
      Renderer renderer(sink, title.substr(0, title.rfind('.')), std::max(narrowest, layout_.widest()));
      for (const auto& page : layout_.pages()) renderer.page(page);
      written = renderer.finish();
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (::close(fd) != 0 && written) {
      written = false;
      sink.error = errno;
    }
    if (!written) {
      if (regular) ::unlink(path.c_str());  // half a PDF is no use; a device stays, of course
      throw fault(path, sink.error);
    }
  }

  static Failure fault(const std::string& path, int error) {
    return Failure(failure::device_fault,
                   "printer: " + path + ": " + (error ? std::strerror(error) : "the PDF could not be made"));
  }

  std::string path_;  // the file, or the folder ending in "/"
  bool folder_;
  std::string program_;
  fd_pdf_clock now_;
  void* clock_context_;
  PageLayout layout_;
  bool started_ = false;
  DateTime began_;
};

// Every call answers with a number and a message: nothing thrown leaves the module.
template <class F>
int answer(char* message, std::size_t message_size, F&& call) {
  auto say = [&](const char* text) {
    if (message_size == 0) return;
    const std::size_t n = std::min(std::strlen(text), message_size - 1);
    std::memcpy(message, text, n);
    message[n] = '\0';
  };
  say("");
  try {
    call();
    return 0;
  } catch (const Failure& f) {
    say(f.what());
    return f.number;
  } catch (const ClockFailed&) {
    return fd_pdf_clock_failed;
  } catch (const std::bad_alloc&) {
    return fd_pdf_out_of_memory;
  } catch (const std::exception& e) {
    say(e.what());
    return failure::device_fault;
  }
}

PdfPrinter* printer_of(fd_pdf* pdf) { return reinterpret_cast<PdfPrinter*>(pdf); }

fd_pdf* module_open(const char* path, std::size_t path_size, const char* program, std::size_t program_size,
                 fd_pdf_clock now, void* clock_context) {
  try {
    return reinterpret_cast<fd_pdf*>(
        new PdfPrinter(std::string(path, path_size), std::string(program, program_size), now, clock_context));
  } catch (...) {
    return nullptr;
  }
}

int module_write(fd_pdf* pdf, const char* bytes, std::size_t size, char* message, std::size_t message_size) {
  return answer(message, message_size, [&] { printer_of(pdf)->write(std::string_view(bytes, size)); });
}

int module_finish(fd_pdf* pdf, char* message, std::size_t message_size) {
  return answer(message, message_size, [&] { printer_of(pdf)->finish(); });
}

int module_drop(fd_pdf* pdf, char* message, std::size_t message_size) {
  return answer(message, message_size, [&] { printer_of(pdf)->drop(); });
}

void module_close(fd_pdf* pdf) {
  // The run has reported a failed PDF already; nobody is left to tell.
  answer(nullptr, 0, [&] { printer_of(pdf)->finish(); });
  delete printer_of(pdf);
}

}  // namespace

}  // namespace fd

// The one symbol the module exports (it is built with hidden visibility).
extern "C" {
extern const fd_pdf_module fueldesk_pdf_module __attribute__((visibility("default")));
const fd_pdf_module fueldesk_pdf_module{fd::pdf_module_version, &fd::module_open, &fd::module_write,
                                        &fd::module_finish, &fd::module_drop, &fd::module_close};
}
