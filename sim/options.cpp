/*
 * Turns the command line into an Options record in one pass over argv. Each argument that starts
 * with "--" may carry its value after '=' or in the next argument, and numeric values are
 * range-checked as they are read. Fault specifications go to ParseFault, which adds to the same
 * Faults record each time. A later occurrence of a value option replaces an earlier one. Parsing
 * stops at the first error, with its text in `error`, and a final check rejects --foreign combined
 * with the identity options. PrintUsage writes the help text that describes these options.
 */
#include "sim/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "sim/line_settings.h"
#include "sim/transceiver.h"

namespace zrp::sim {

namespace {

// from_chars must consume the whole text, so "12x", " 12" and "+12" fail, and out-of-range numbers
// fail with result_out_of_range. A leading '-' is accepted ("-3" gives -3), which is why callers
// check ranges themselves.
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// An empty string passes because all_of is true on an empty range; this is what lets an empty
// password be given.
bool Digits(const std::string& s) {
  return s.size() <= kPasswordSize && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The help text lists the options but is separate from ParseOptions, so both must be updated
// together.
void PrintUsage(std::FILE* out) {
  std::fputs(
      "Usage: zrp417e-sim [OPTIONS]\n"
      "A virtual XR-4160/XR-4470 transceiver on a pseudo-terminal. Prints\n"
      "'PTY <slave path>' and serves programming sessions until SIGTERM/SIGINT.\n"
      "\n"
      "Line:\n"
      "  --link PATH              symbolic link to the slave at PATH (removed at exit)\n"
      "  --listen-baud RATE       rate at which \"PROGRAM\" is answered (default 9600)\n"
      "  --pace                   spend real wire time on every byte (11 bits each)\n"
      "  --once                   exit after the first session in a mode\n"
      "  --no-compress            answer block reads always with 'X' and the data\n"
      "  --log FILE               append a byte log (format: sim/README.md)\n"
      "  --state DIR              keep memory, identity, tuning, unit, product info,\n"
      "                           clock, passwords, adjustment values and flash in DIR\n"
      "\n"
      "Transceiver (override what DIR holds):\n"
      "  --model NAME:MARKET      e.g. XR-4160:K, xr4470:x (default XR-4160:K)\n"
      "  --band LOW-HIGH          e.g. 400-470; needed for XR-4470:K\n"
      "  --variant N              variant code 0, 2 or 15 (any 0-15 accepted)\n"
      "  --option-a, --option-b   option flags on\n"
      "  --foreign 7320|7321      identity of a transceiver of another product\n"
      "  --read-password DIGITS   holds a read password (up to 6 digits)\n"
      "  --overwrite-password DIGITS\n"
      "                           holds an overwrite password (may be empty)\n"
      "  --lacks-option-a, --lacks-option-b\n"
      "                           product information says the option is missing\n"
      "  --firmware TEXT          firmware text, up to 8 characters\n"
      "  --key-seed N             low byte of the sum of identity bytes 32-43\n"
      "  --programmed             start with a default programmed memory instead of\n"
      "                           an erased one (only when DIR holds no memory)\n"
      "\n"
      "Faults (repeatable):\n"
      "  --fault silent:STEP      never answer at STEP\n"
      "  --fault nak:STEP         0x15 where 0x06 is due\n"
      "  --fault junk:STEP[:N]    N bytes of junk (default 3) before the acknowledgement\n"
      "  --fault hangup:block:N   after N blocks close the line and exit with status 3\n"
      "  --fault hangup:read:N    the same, counting only the blocks read\n"
      "  --fault badunit          wrong checksum in the \"URK\" answer\n"
      "  --fault refuse-password  refuse every overwrite password\n"
      "  --fault stuck:ADDRESS    the memory byte at ADDRESS (0x... or decimal) keeps its\n"
      "                           old value on every write, which is acknowledged all the same\n"
      "  STEP: program identify product unit leave password clock abort, each\n"
      "        optionally @K (only its K-th time in a session, from 0);\n"
      "        read[:N] write[:N] (the N-th block of a session, from 0)\n"
      "        test mode: tuning channel frequencies signalling spacing msk squelch\n"
      "        power beatshift compander transmit sine testinfo open-point\n"
      "        close-point values step apply current status auto reading\n"
      "        flash mode: flash version word erase checksum commit, chunk[:N];\n"
      "        program mode also: checksum boot msgpassword\n"
      "\n"
      "Exit status: 0 normal end, 3 hang-up fault, 64 wrong usage, 1 failure.\n",
      out);
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  // Index 0 is the program name.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    // Only "--" options are split, at the first '=': "--link=a=b" gives the value "a=b". "-h=x" is
    // not split and ends up as an unknown option.
    if (arg.rfind("--", 0) == 0) {
      const auto eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
      }
    }
    // Without an inline value, the next argument is consumed whatever it looks like: "--link
    // --once" links to a path named "--once", and --once is not set.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // A flag can only be switched on; "--once=1" is an error rather than a value.
    auto flag = [&](bool& out) {
      if (inlineValue) {
        error = arg + " takes no value";
        return false;
      }
      out = true;
      return true;
    };
    std::string v;
    int n = 0;

    // Parsing continues after --help, so a later wrong option is still reported; Run checks `help`
    // only after a successful parse.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--link") {
      if (!value(v)) return false;
      o.link = v;
    } else if (arg == "--once") {
      if (!flag(o.once)) return false;
    } else if (arg == "--pace") {
      if (!flag(o.pace)) return false;
    } else if (arg == "--no-compress") {
      if (!flag(o.noCompress)) return false;
    } else if (arg == "--listen-baud") {
      if (!value(v)) return false;
      // IsKnownRate limits the listening rate to rates the line settings know about.
      if (!ParseInt(v, n) || !IsKnownRate(n)) {
        error = "--listen-baud: '" + v + "' is not a baud rate";
        return false;
      }
      o.listenBaud = n;
    } else if (arg == "--state") {
      if (!value(v)) return false;
      o.stateDir = v;
    } else if (arg == "--log") {
      if (!value(v)) return false;
      o.logFile = v;
    } else if (arg == "--model") {
      if (!value(v)) return false;
      o.model = v;
    } else if (arg == "--band") {
      if (!value(v)) return false;
      o.band = v;
    } else if (arg == "--variant") {
      if (!value(v)) return false;
      // Any code from 0 to 15 is accepted here, not only the codes the help text names.
      if (!ParseInt(v, n) || n < 0 || n > 15) {
        error = "--variant: '" + v + "' is not a variant code (0-15)";
        return false;
      }
      o.variant = n;
    } else if (arg == "--option-a") {
      if (!flag(o.optionA)) return false;
    } else if (arg == "--option-b") {
      if (!flag(o.optionB)) return false;
    } else if (arg == "--foreign") {
      if (!value(v)) return false;
      if (!ParseInt(v, n) || (n != 7320 && n != 7321)) {
        error = "--foreign: '" + v + "' is neither 7320 nor 7321";
        return false;
      }
      o.foreign = n;
    } else if (arg == "--read-password" || arg == "--overwrite-password") {
      if (!value(v)) return false;
      if (!Digits(v)) {
        error = arg + ": '" + v + "' is not a password of up to 6 digits";
        return false;
      }
      (arg == "--read-password" ? o.readPassword : o.overwritePassword) = v;
    } else if (arg == "--lacks-option-a") {
      if (!flag(o.lacksOptionA)) return false;
    } else if (arg == "--lacks-option-b") {
      if (!flag(o.lacksOptionB)) return false;
    } else if (arg == "--firmware") {
      if (!value(v)) return false;
      // The limit counts bytes of the string, not characters.
      if (v.size() > 8) {
        error = "--firmware: '" + v + "' is longer than 8 characters";
        return false;
      }
      o.firmware = v;
    } else if (arg == "--key-seed") {
      if (!value(v)) return false;
      // 0-255 is checked so that the value fits the low byte it stands for.
      if (!ParseInt(v, n) || n < 0 || n > 255) {
        error = "--key-seed: '" + v + "' is not a number 0-255";
        return false;
      }
      o.keySeed = n;
    } else if (arg == "--programmed") {
      if (!flag(o.programmed)) return false;
    } else if (arg == "--fault") {
      if (!value(v)) return false;
      // ParseFault fills `error` itself, so nothing is added here.
      if (!ParseFault(v, o.faults, error)) return false;
    } else {
      // argv[i] is quoted instead of `arg` so that the message shows any "=value" part as it was
      // typed.
      error = "unknown option '" + std::string(argv[i]) + "'";
      return false;
    }
  }
  // Checked after the loop, so --foreign is rejected whatever order the options came in.
  if (o.foreign && (o.model || o.band || o.variant || o.optionA || o.optionB)) {
    error = "--foreign cannot be combined with --model, --band, --variant or the option flags";
    return false;
  }
  return true;
}

}  // namespace zrp::sim
