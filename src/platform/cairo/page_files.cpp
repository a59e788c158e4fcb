/*
 * Draws page sheets laid out in millimetres with cairo and writes them as PDF, SVG or PNG, the
 * format chosen by the path's ending. writePageFiles hands writeFileAtomically a callback for each
 * output file; the callback draws through drawSheet, and cairo's bytes go through writeToFile into
 * the open temporary file. A PDF holds all the sheets, while the other formats take one file a
 * sheet, named by pageFileNames. Cairo's output must be complete before the callback returns,
 * since the atomic writer then flushes, closes and renames the file.
 */
#include "platform/cairo/page_files.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <type_traits>

#include "platform/atomic_file.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Cairo's PDF and SVG surfaces are sized in points, 72 to the inch: 210 mm becomes about 595.3.
constexpr double pointsPerMm = 72 / 25.4;
constexpr const char* fontFace = "DejaVu Sans";

double level(Ink ink) {
    switch (ink) {
        case Ink::black:
            return 0;
        case Ink::grey:
            return 0.45;
        case Ink::light:
            return 0.82;
        case Ink::white:
            return 1;
    }
    return 0;
}

void setInk(cairo_t* cr, Ink ink) {
    const double v = level(ink);
    cairo_set_source_rgb(cr, v, v, v);
}

// The clip must come before the item's own path, because cairo_clip uses up the current path. It
// can only shrink the drawing area, so the caller's cairo_save and cairo_restore are what lift it
// again.
void clipToSheet(cairo_t* cr, const PageSheet& sheet, bool clipped) {
    if (!clipped)
        return;
    const PageBox& c = sheet.clip;
    cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
}

// Fills first and strokes second, so that the inner half of the outline lies over the fill. A
// width of 0 means no outline.
void strokeAndFill(cairo_t* cr, bool filled, Ink fill, double width, Ink stroke, bool dashed) {
    if (filled) {
        setInk(cr, fill);
        // cairo_fill clears the path; it is preserved only when the stroke still needs it.
        if (width > 0)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (width > 0) {
        setInk(cr, stroke);
        cairo_set_line_width(cr, width);
        if (dashed) {
            // In user units, which drawSheet has scaled to millimetres: 1.5 mm drawn, 1 mm left
            // open.
            const double dash[] = {1.5, 1.0};
            cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_stroke(cr);
    }
}

void drawItem(cairo_t* cr, const PageSheet& sheet, const PagePath& path) {
    if (path.points.empty())
        return;
    cairo_save(cr);
    clipToSheet(cr, sheet, path.clipped);
    cairo_move_to(cr, path.points[0].x, path.points[0].y);
    for (std::size_t i = 1; i < path.points.size(); ++i)
        cairo_line_to(cr, path.points[i].x, path.points[i].y);
    if (path.closed)
        cairo_close_path(cr);
    strokeAndFill(cr, path.filled, path.fill, path.width, path.stroke, path.dashed);
    cairo_restore(cr);
}

void drawItem(cairo_t* cr, const PageSheet& sheet, const PageCircle& circle) {
    cairo_save(cr);
    clipToSheet(cr, sheet, circle.clipped);
    // Without a new sub-path cairo_arc would draw a line from any current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, circle.centre.x, circle.centre.y, circle.radius, 0, 2 * std::numbers::pi);
    strokeAndFill(cr, circle.filled, circle.fill, circle.width, circle.stroke, false);
    cairo_restore(cr);
}

void drawItem(cairo_t* cr, const PageSheet&, const PageText& text) {
    cairo_save(cr);
    cairo_select_font_face(cr, fontFace, CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.size);
    // The layout measured the text generously; a wider face is shrunk to the box.
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.text.c_str(), &extents);
    const double room = text.box.right - text.box.left;
    // Slanting or overhanging glyphs can put ink beyond the advance, so the larger of the two
    // widths counts.
    const double reach = std::max(extents.x_advance, extents.x_bearing + extents.width);
    // Text of size 4 that reaches 40 mm in a room of 30 mm is set at 4 * 30 / 40 = 3. The test for
    // a positive reach keeps an empty text from dividing by zero.
    if (reach > room && reach > 0)
        cairo_set_font_size(cr, text.size * room / reach);
    setInk(cr, Ink::black);
    cairo_move_to(cr, text.left, text.baseline);
    cairo_show_text(cr, text.text.c_str());
    cairo_restore(cr);
}

// Draws a sheet in millimetres on a context whose unit is `unitsPerMm` of the surface.
void drawSheet(cairo_t* cr, const PageSheet& sheet, double unitsPerMm) {
    // Saved and restored around the sheet so that the scale does not multiply from one PDF page to
    // the next.
    cairo_save(cr);
    cairo_scale(cr, unitsPerMm, unitsPerMm);
    // The paper is painted explicitly: a new RGB24 image starts out black, and a vector page
    // starts out empty.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Items are drawn in list order, so a later one covers an earlier one; the item's type selects
    // the drawItem overload.
    for (const PageItem& item : sheet.items)
        std::visit([&](const auto& it) { drawItem(cr, sheet, it); }, item);
    cairo_restore(cr);
}

// Where cairo's output goes: the open temporary file of the atomic writer.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    std::FILE* file = static_cast<std::FILE*>(closure);
    // A short write becomes an error status that cairo keeps on the surface. stdio buffers the
    // bytes, so a full disc may show only when writeFileAtomically flushes.
    return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

// The deleters drop the reference that cairo's create functions hand over, so each return path
// releases its surface and context.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Finishing makes cairo write out what it still holds, so the status is read afterwards; read
// earlier, it would miss a failure in those last bytes.
bool finished(cairo_surface_t* surface, std::string& reason) {
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    reason = cairo_status_to_string(status);
    return false;
}

// Writes the sheets (PDF: all of them, a page each; SVG: the first) to the open file.
bool writeVector(std::FILE* file, PageFormat format, const std::vector<const PageSheet*>& sheets,
                 std::string& reason) {
    // The list must not be empty; writePageFiles refuses an empty set of pages before it gets
    // here.
    const PageSheet& first = *sheets.front();
    Surface surface(
        format == PageFormat::pdf
            ? cairo_pdf_surface_create_for_stream(writeToFile, file, first.width * pointsPerMm,
                                                  first.height * pointsPerMm)
            : cairo_svg_surface_create_for_stream(writeToFile, file, first.width * pointsPerMm,
                                                  first.height * pointsPerMm));
    if (format == PageFormat::pdf) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       "Uranus finder chart");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "uranus-finder");
    }
    Context cr(cairo_create(surface.get()));
    for (const PageSheet* sheet : sheets) {
        // A PDF page takes its size before anything is drawn on it, so sheets of different sizes
        // can share a file. An SVG keeps the size given at creation.
        if (format == PageFormat::pdf)
            cairo_pdf_surface_set_size(surface.get(), sheet->width * pointsPerMm,
                                       sheet->height * pointsPerMm);
        drawSheet(cr.get(), *sheet, pointsPerMm);
        cairo_show_page(cr.get());
    }
    // The context is released first, as nothing may be drawn on a finished surface.
    cr.reset();
    return finished(surface.get(), reason);
}

bool writePng(std::FILE* file, const PageSheet& sheet, std::string& reason) {
    const double pixelsPerMm = pngDotsPerInch / 25.4;
    // Rounded to whole pixels, while the drawing keeps the exact scale, so the sheet's edge can
    // differ from the image's by up to half a pixel.
    const int width = static_cast<int>(std::lround(sheet.width * pixelsPerMm));
    const int height = static_cast<int>(std::lround(sheet.height * pixelsPerMm));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    {
        Context cr(cairo_create(surface.get()));
        drawSheet(cr.get(), sheet, pixelsPerMm);
    }
    cairo_surface_flush(surface.get());
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface.get(), writeToFile, file);
    if (status != CAIRO_STATUS_SUCCESS) {
        reason = cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::string lowerEnding(const std::string& path) {
    std::string ending = fs::path(path).extension().string();
    // std::tolower is undefined for negative values, so each byte is taken as an unsigned char.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending;
}

}  // namespace

// The case of the ending does not matter: "chart.PDF" is a PDF. A file named just ".pdf" has no
// extension for std::filesystem and gives nullopt.
std::optional<PageFormat> pageFormatOf(const std::string& path) {
    const std::string ending = lowerEnding(path);
    if (ending == ".pdf")
        return PageFormat::pdf;
    if (ending == ".svg")
        return PageFormat::svg;
    if (ending == ".png")
        return PageFormat::png;
    return std::nullopt;
}

// Twelve pages for "out/chart.svg" become "out/chart-01.svg" to "out/chart-12.svg"; the zeros keep
// the names in page order when sorted. writePageFiles relies on one name a page for SVG and PNG.
std::vector<std::string> pageFileNames(const std::string& path, std::size_t pages) {
    const std::optional<PageFormat> format = pageFormatOf(path);
    if (pages <= 1 || format == PageFormat::pdf)
        return {path};
    const fs::path name(path);
    const std::string stem = (name.parent_path() / name.stem()).string();
    const std::string ending = name.extension().string();
    const int digits = static_cast<int>(std::to_string(pages).size());
    std::vector<std::string> names;
    for (std::size_t k = 1; k <= pages; ++k) {
        std::string number = std::to_string(k);
        // k is at most pages, so its number has no more digits than the widest and the subtraction
        // cannot wrap.
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
        names.push_back(stem + "-" + number + ending);
    }
    return names;
}

// Returns the end of a sentence whose subject is the path, or an empty string when nothing was
// found. The answer holds for this moment only; the write itself can still fail.
std::string pageOutputProblem(const std::string& path) {
    if (!pageFormatOf(path))
        return "has an ending other than .pdf, .svg or .png";
    std::error_code error;
    // With an error_code a missing file does not throw; it counts as not existing and passes both
    // tests below.
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status))
        return "is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "is not a regular file";
    // A bare file name has an empty parent path, which stands for the current folder.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::is_directory(folder, error))
        return "is in a folder that does not exist";
    // The atomic writer creates a temporary file in the folder and renames it there, which takes
    // write and search permission on the folder, not on an old file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "is in a folder that cannot be written into";
    return "";
}

bool writePageFiles(const std::string& path, const std::vector<PageSheet>& pages,
                    std::string& error) {
    const std::optional<PageFormat> format = pageFormatOf(path);
    if (!format || pages.empty()) {
        error = "cannot write " + path + ": no pages or an unknown ending";
        return false;
    }
    if (*format == PageFormat::pdf) {
        // The pointers refer to the caller's pages, which outlive the write because the callback
        // runs before writeFileAtomically returns.
        std::vector<const PageSheet*> all;
        for (const PageSheet& sheet : pages)
            all.push_back(&sheet);
        return writeFileAtomically(
            path,
            [&](std::FILE* file, std::string& reason) {
                return writeVector(file, PageFormat::pdf, all, reason);
            },
            error);
    }
    const std::vector<std::string> names = pageFileNames(path, pages.size());
    // Each file is replaced whole or left alone, but not the set: a failure on page 3 leaves pages
    // 1 and 2 written and the rest untried.
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PageSheet& sheet = pages[k];
        const bool written = writeFileAtomically(
            names[k],
            [&](std::FILE* file, std::string& reason) {
                return *format == PageFormat::svg
                           ? writeVector(file, PageFormat::svg, {&sheet}, reason)
                           : writePng(file, sheet, reason);
            },
            error);
        if (!written)
            return false;
    }
    return true;
}

}  // namespace uf
