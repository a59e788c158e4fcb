#pragma once
// The one screen and keyboard of the chart: a 640x480 raster of colour indices 0-15 with an
// 80x30 text layer of 8x16 cells drawn into the same pixels, and the keyboard.
// The pixels live here; a ConsoleBackend (the window, a headless script, a test's key queue)
// supplies the keys and shows the picture.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/raster.h"
#include "console/raster_damage.h"

namespace uf {

inline constexpr int textRows = 30;
inline constexpr int textColumns = 80;

// Thrown by a backend when the run must end without a choice of the program's own: the window
// was closed, or the script of a headless run has no events left. The chart program catches it
// and ends the run with the status.
struct ProgramExit {
    int status = 0;
};

// Where the keys come from and where the picture goes.
class ConsoleBackend {
  public:
    virtual ~ConsoleBackend() = default;
    // Waits for the next key press and returns its text: one character, or for a key without a
    // character code (arrows, function keys) the zero character and an identifying non-letter.
    virtual std::string readKey(const Raster& screen) = 0;
    // Returns at once: the oldest waiting key press, or "" when none is waiting.
    virtual std::string pollKey(const Raster& screen) = 0;
    // After a pollKey that found a key: a further key that is already waiting, for the same
    // pass to act on, or "". Here none, so that every key is a poll of its own (a script's or
    // a queue's keys one a pass); a window gives the keys that came in the same pass.
    virtual std::string nextWaitingKey(const Raster& screen) {
        static_cast<void>(screen);
        return "";
    }
    // Waits for the next key press while the animation stands still (the pause, the eyepiece
    // menu). Here: polls until one finds a key, so that each poll of the wait uses up one
    // "no key" of a queue or script. A window overrides it to sleep on its events.
    virtual std::string waitForKey(const Raster& screen) {
        for (;;) {
            std::string key = pollKey(screen);
            if (!key.empty())
                return key;
        }
    }
    // Given by a console when it is made (and nullptr when it goes): the record in which each of
    // its writes marks the pixels it wrote. A backend that shows the picture may take the marks
    // when it presents (and clear them), to redraw only those pixels. The default ignores it.
    virtual void watchDamage(RasterDamage* damage) { static_cast<void>(damage); }
    // The passes a second the animation runs at from now on (a chart that follows the clock runs
    // at one a second, and at its own rate once it leaves the clock). The default ignores it.
    virtual void setPassRate(double passesPerSecond) { static_cast<void>(passesPerSecond); }
};

class Console {
  public:
    explicit Console(ConsoleBackend& backend);
    ~Console();
    Console(const Console&) = delete;  // the backend watches this console's damage record
    Console& operator=(const Console&) = delete;

    // 640x480, 16 colours, 80x30 text; all pixels colour 0; cursor at row 1, column 1.
    void setGraphicsMode();
    // All pixels colour 0; cursor at row 1, column 1.
    void clearScreen();
    // Takes the screen drawn again since the last present (clearScreen and all) for pixels that
    // may have changed rather than a whole new picture: the backend then presents only those
    // that differ from what it shows. For a redraw that changes a part of the picture.
    void presentOnlyChanges() { damage_.keepAsMarks(); }
    // Moves the text cursor; rows 1-30, columns 1-80.
    void locate(std::int16_t row, std::int16_t col);
    // Writes s at the cursor as one item (a line break first when it does not fit the row and
    // the cursor is not in column 1); with newline set a line break follows.
    void writeText(std::string_view s, bool newline);
    // Writes numberText(x) and one blank as one item.
    void writeNumber(double x, bool newline);
    // Prompted line input of count (1-3) numbers separated by commas; asks again until the line
    // is accepted ("Redo from start", "Overflow").
    std::vector<double> inputNumber(std::string_view prompt, int count);
    // The same input, which the user may also leave: Escape (ending the line at once) or a line
    // with nothing but blanks returns nothing.
    std::optional<std::vector<double>> inputNumberOrLeave(std::string_view prompt, int count);
    // The next key press, waiting for it; no echo.
    std::string readKey();
    // The oldest waiting key press, or "" at once.
    std::string pollKey();
    // A further key waiting for the same pass (ConsoleBackend::nextWaitingKey), or "".
    std::string nextWaitingKey();
    // The next key press while the animation stands still (ConsoleBackend::waitForKey).
    std::string waitForKey();
    // The animation's rate from now on (ConsoleBackend::setPassRate).
    void setPassRate(double passesPerSecond) { backend_.setPassRate(passesPerSecond); }

    // Both end pixels and the pixels between them, clipped to the screen (and to the clip box).
    void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  std::int16_t colour);
    // Sets one pixel; nothing happens off the screen.
    void setPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
    // Colour of an on-screen pixel; 0 off the screen.
    std::int16_t getPixel(std::int16_t x, std::int16_t y) const;
    // Outline of a circle of radius r pixels about (x, y), clipped to the screen.
    void drawCircle(float x, float y, float r, std::int16_t colour);

    // Lines drawn from now on set only the pixels of the box from (left, top) to (right, bottom),
    // edges included, that are on the screen; clearLineClip() lets them reach the whole screen
    // again. A clipped line sets the same pixels inside the box as the line unclipped.
    void clipLines(int left, int top, int right, int bottom);
    void clearLineClip();

    const Raster& raster() const { return raster_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

  private:
    void putCharacter(unsigned char c);
    void lineBreak();
    std::optional<std::string> readLine(bool escapeLeaves);
    std::optional<std::vector<double>> promptedNumbers(std::string_view prompt, int count,
                                                       bool mayLeave);
    void plot(double x, double y, std::uint8_t colour);

    ConsoleBackend& backend_;
    // Every write to raster_ marks its pixels in damage_ (a superset is fine, a miss is not: the
    // window would go on showing the old pixels).
    Raster raster_{};
    RasterDamage damage_;
    int row_ = 1;
    int column_ = 1;
    // The pixels lines may set (edges included): the screen unless clipLines says otherwise.
    int clipLeft_ = 0;
    int clipTop_ = 0;
    int clipRight_ = screenWidth - 1;
    int clipBottom_ = screenHeight - 1;
};

}  // namespace uf
