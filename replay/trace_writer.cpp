// Writing one trace line per frame.
#include "replay/trace_writer.h"

#include "game/form1.h"
#include "game/game_classes.h"
#include "game/player_sprite.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"
#include "replay/json_number.h"

namespace {

// Turns the game's state after a frame into one line of JSON, built by hand in a reused string and
// sent to the stream in a single insertion once complete. WriteFrame reads the sprite engine and
// the input states through the form, but takes EnemiesLeft and PlayerShip directly, so these must
// belong to the same game as the form. WriteEnd writes its line straight to the stream, without
// the frame buffer. The names in this table are indexed by the numeric value of TDXInputState.
const char* const stateNames[] = {
    "StateUp",       "StateDown",     "StateLeft",     "StateRight",    "StateButton1",  "StateButton2",
    "StateButton3",  "StateButton4",  "StateButton5",  "StateButton6",  "StateButton7",  "StateButton8",
    "StateButton9",  "StateButton10", "StateButton11", "StateButton12", "StateButton13", "StateButton14",
    "StateButton15", "StateButton16", "StateButton17", "StateButton18", "StateButton19", "StateButton20",
    "StateButton21", "StateButton22", "StateButton23", "StateButton24", "StateButton25", "StateButton26",
    "StateButton27", "StateButton28", "StateButton29", "StateButton30", "StateButton31", "StateButton32",
};
// Checks the count only: a reordered enum would still compile and put wrong names in the trace.
static_assert(std::size(stateNames) == InputStateCount);

// Appends the quoted key and its colon, so turn becomes "turn":. The key is not escaped, and the
// commas between members are left to the caller.
void AppendKey(std::string& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace

void TTraceWriter::WriteFrame(const TForm1& form, int64_t turn, int64_t frame, bool drawn)
{
    std::string& s = line_;
    s.clear();
    s += '{';
    AppendKey(s, "turn");
    // The cast picks the integer overload; a plain int or long would be ambiguous between long
    // long and double.
    AppendJsonNumber(s, static_cast<long long>(turn));
    s += ',';
    AppendKey(s, "frame");
    AppendJsonNumber(s, static_cast<long long>(frame));
    s += ',';
    AppendKey(s, "drawn");
    s += drawn ? "true" : "false";
    s += ',';
    AppendKey(s, "enemiesLeft");
    AppendJsonNumber(s, static_cast<long long>(EnemiesLeft));

    const TSpriteEngine& engine = form.DXSpriteEngine1->Engine();
    s += ',';
    AppendKey(s, "drawnCount");
    AppendJsonNumber(s, static_cast<long long>(engine.DrawnCount()));

    s += ',';
    AppendKey(s, "states");
    s += '[';
    const InputStates& states = form.DXInput1->CurrentStates();
    bool first = true;
    for (int n = 0; n < InputStateCount; ++n) {
        // Held states come out in enum order, not in the order they were pressed: values 0 and 4
        // give ["StateUp","StateButton1"].
        if (!states.Contains(static_cast<TDXInputState>(n)))
            continue;
        // The comma depends on a flag rather than on n, because the states before the first held
        // one are skipped.
        if (!first)
            s += ',';
        first = false;
        s += '"';
        s += stateNames[n];
        s += '"';
    }
    s += ']';

    s += ',';
    AppendKey(s, "player");
    if (const TPlayerSprite* player = PlayerShip) {
        s += '{';
        AppendKey(s, "x");
        AppendJsonNumber(s, player->X);
        s += ',';
        AppendKey(s, "y");
        AppendJsonNumber(s, player->Y);
        s += ',';
        AppendKey(s, "shotCount");
        AppendJsonNumber(s, static_cast<long long>(player->ShotCount));
        s += ',';
        AppendKey(s, "stepTotal");
        AppendJsonNumber(s, static_cast<long long>(player->StepTotal));
        s += ',';
        AppendKey(s, "lastShotAt");
        AppendJsonNumber(s, static_cast<long long>(player->LastShotAt));
        s += '}';
    } else {
        // The key stays in the line without a player, with null in place of the object.
        s += "null";
    }

    s += ',';
    AppendKey(s, "sprites");
    s += '[';
    // A null child list gives an empty array, just as an empty one does.
    if (const auto* children = engine.Children()) {
        for (size_t i = 0; i < children->size(); ++i) {
            const TSprite& sprite = *(*children)[i];
            if (i)
                s += ',';
            s += '{';
            AppendKey(s, "class");
            s += '"';
            s += SpriteClassName(sprite);
            s += "\",";
            AppendKey(s, "x");
            AppendJsonNumber(s, sprite.X);
            s += ',';
            AppendKey(s, "y");
            AppendJsonNumber(s, sprite.Y);
            s += ',';
            AppendKey(s, "z");
            AppendJsonNumber(s, static_cast<long long>(sprite.Z()));
            s += ',';
            AppendKey(s, "w");
            AppendJsonNumber(s, static_cast<long long>(sprite.Width));
            s += ',';
            AppendKey(s, "h");
            AppendJsonNumber(s, static_cast<long long>(sprite.Height));
            s += ',';
            // Killed sprites still among the children are listed too, marked by this flag.
            AppendKey(s, "killed");
            s += sprite.Killed() ? "true" : "false";
            s += '}';
        }
    }
    s += "]}\n";
    out_ << s;
}

// The ending goes between the quotes unescaped, so it must hold no quote, backslash or control
// character.
void TTraceWriter::WriteEnd(const char* ending, int64_t frames)
{
    out_ << "{\"end\":\"" << ending << "\",\"frame\":" << frames << "}\n";
}
