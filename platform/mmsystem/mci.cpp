// mciSendCommand: the table of open devices, and each device's mode, position,
// play range, time format and pending notice on the platform clock.
//
// A play reports MCI_MODE_PLAY at once and ends at its end time on the clock:
// the idle queue moves a virtual clock to that time (a deadline source) and the
// end is handled there, posting MM_MCINOTIFY. Sound is handed to the sink as the
// position moves on; frames are shown as the position reaches them.
#include "platform/mmsystem/mci.h"

#include <strings.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/media.h"
#include "platform/platform.h"
#include "win/kernel.h"
#include "win/user.h"

namespace platform::mci {
namespace {

// Ids run from 1 up to this number, so it bounds both the id and the count of open devices.
constexpr MCIDEVICEID kMaxDevices = 64;
// A real-time sink is fed this far ahead of the position.
constexpr int64_t kRealTimeLeadMs = 250;
// Must stay well below kRealTimeLeadMs: a feed every 40 ms against a lead of 250 ms leaves about
// 210 ms of sound in hand when the next one is due.
constexpr uint32_t kRealTimeFeedMs = 40;

// One open device and its play. Native units are frames when dev->Frames() is true and
// milliseconds otherwise; Play keeps 0 <= from <= to <= Length(). The entry owns its device, so
// erasing it from the table destroys the device too.
struct Entry {
  MCIDEVICEID id = 0;
  UINT type = 0;
  std::string alias;
  std::unique_ptr<Device> dev;
  DWORD timeFormat = MCI_FORMAT_MILLISECONDS;
  UINT mode = MCI_MODE_STOP;
  int64_t pos = 0;           // native units
  int64_t from = 0, to = 0;  // the play under way (native units)
  // A 32-bit millisecond clock that may wrap, so it is used through differences and not compared
  // directly.
  uint32_t startClock = 0;   // the clock at `from`
  // Milliseconds on the medium, not on the clock, even for a device that counts in frames.
  int64_t renderedMs = 0;    // sound handed to the sink up to here
  DWORD fullFlags = 0;       // MCI_MCIAVI_ flags of the play
  HWND notifyWnd = 0;        // pending notice of the play
  bool notifyPending = false;
  bool audioOn = true;
  bool broken = false;  // the medium broke off during the play
  int64_t shown = -1;   // the position last shown
};

uint16_t& SequencerPort() {
  static uint16_t port = MCI_SEQ_MAPPER;
  return port;
}

// A map keeps references to an entry valid while other entries come and go, which the functions
// holding an Entry& across device calls depend on.
std::map<MCIDEVICEID, Entry>& Devices() {
  static std::map<MCIDEVICEID, Entry> devices;
  return devices;
}

// RateMilli is frames per 1000 seconds, so 10 frames a second is 10000 and frame 3 gives 3 *
// 1000000 / 10000 = 300 ms. The result is rounded down; a rate of zero passes the units through
// instead of dividing by it.
int64_t NativeToMs(const Entry& e, int64_t units) {
  if (!e.dev->Frames()) return units;
  uint32_t rate = e.dev->RateMilli();
  return rate ? units * 1000000 / rate : units;
}
// The milliseconds until `units` is reached, rounded up.
int64_t NativeToMsUp(const Entry& e, int64_t units) {
  // At 30 frames a second (rate 30000) frame 1 gives 34 ms here, not 33: MsToNative still yields
  // frame 0 at 33 ms, so a deadline rounded down would wake before the frame is reached.
  if (!e.dev->Frames()) return units;
  uint32_t rate = e.dev->RateMilli();
  return rate ? (units * 1000000 + rate - 1) / rate : units;
}
// Rounded down, so a frame stays current until the whole time of the next one has come.
int64_t MsToNative(const Entry& e, int64_t ms) {
  if (!e.dev->Frames()) return ms;
  uint32_t rate = e.dev->RateMilli();
  return rate ? ms * rate / 1000000 : ms;
}
// Values of the caller's time format to native units and back.
int64_t FromFormat(const Entry& e, DWORD v) {
  // Only a frame device set to milliseconds needs converting; in every other case the caller's
  // number already is in native units.
  if (e.dev->Frames() && e.timeFormat == MCI_FORMAT_MILLISECONDS) return MsToNative(e, v);
  return v;
}
DWORD ToFormat(const Entry& e, int64_t units) {
  if (e.dev->Frames() && e.timeFormat == MCI_FORMAT_MILLISECONDS)
    return DWORD(NativeToMs(e, units));
  return DWORD(units);
}

// Reads any command's block through the generic one, which works because MCI parameter blocks
// begin with dwCallback.
HWND CallbackOf(DWORD_PTR params) {
  return params ? HWND(reinterpret_cast<const MCI_GENERIC_PARMS*>(params)->dwCallback) : 0;
}

// The window may be gone by the time a play ends, hence the IsWindow test. The message is posted,
// not sent, so its handler does not run in the middle of a command that still holds an entry.
void Notify(HWND wnd, UINT flags, MCIDEVICEID id) {
  if (wnd && IsWindow(wnd)) PostMessage(wnd, MM_MCINOTIFY, WPARAM(flags), LPARAM(id));
}

// The pending notice of the play ends with this result.
void EndNotice(Entry& e, UINT flags) {
  // A play gives at most one notice: the flag is cleared here, and later calls for the same play
  // return at once.
  if (!e.notifyPending) return;
  e.notifyPending = false;
  Notify(e.notifyWnd, flags, e.id);
  e.notifyWnd = 0;
}

// The result is a duration counted from startClock, not a time on the clock. It is rounded up so
// that the last frame gets its full time.
int64_t PlayEndClockMs(const Entry& e) {
  return NativeToMsUp(e, e.to - e.from);
}

// The position of a running play now.
int64_t PositionNow(const Entry& e) {
  if (e.mode != MCI_MODE_PLAY) return e.pos;
  // Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFF0 and a clock of
  // 0x10 give 32 ms elapsed.
  uint32_t elapsed = ClockNow() - e.startClock;
  if (int64_t(elapsed) >= PlayEndClockMs(e)) return e.to;
  // A play of frames 0 to 4 at 10 a second lasts 400 ms; 250 ms in, this gives 250 * 10000 /
  // 1000000 = frame 2.
  return std::min<int64_t>(e.to, e.from + MsToNative(e, elapsed));
}

// Sound up to `uptoMs` to the sink, a second at a time, so that a long stretch
// never needs more memory than that.
void Feed(Entry& e, int64_t uptoMs) {
  // renderedMs only moves forward here, so a call for a time already fed does nothing and no
  // stretch of a play is handed over twice.
  while (uptoMs > e.renderedMs) {
    int64_t end = std::min(uptoMs, e.renderedMs + 1000);
    Sound s;
    // A failure is only noted here and acted on by Update; renderedMs still advances, so the loop
    // ends.
    if (!e.dev->Render(e.renderedMs, end, s)) e.broken = true;
    e.renderedMs = end;
    if (s.samples.empty()) continue;
    // Muted sound is still handed over, as silence of the same length, so the sink receives the
    // stretch either way.
    if (!e.audioOn) std::fill(s.samples.begin(), s.samples.end(), int16_t(0));
    ScaleToOutputVolume(s, OutputVolume(e.dev->Type()));
    PlaySound(s);
  }
}

// Brings a running play up to the clock: sound, frames, and its end.
void Update(Entry& e) {
  // Commands call this before they act, so that a play whose time has already run out is ended as
  // successful and not taken for one still running.
  if (e.mode != MCI_MODE_PLAY) return;
  int64_t p = PositionNow(e);
  int64_t ms = NativeToMs(e, p);
  if (p >= e.to) ms = NativeToMs(e, e.to);
  int64_t feedTo = ms;
  // Feeds ahead, but not beyond the end of the play: at 1000 ms of a play that ends at 1100 the
  // limit is 1100, not 1250.
  if (SinkIsRealTime()) feedTo = std::min(NativeToMs(e, e.to), ms + kRealTimeLeadMs);
  Feed(e, feedTo);
  e.pos = p;
  // Shows just the frame current now, so frames passed since the last call are skipped. The end
  // position is left to the last branch, which shows it with the playing argument false.
  if (p != e.shown && p < e.to) {
    e.shown = p;
    if (!e.dev->Show(p, true, e.fullFlags)) e.broken = true;
  }
  // Tested before the end of the play, so a medium that fails in its last stretch gives a failure
  // notice and not a successful one. The position stays where the failure was noticed.
  if (e.broken) {
    // Playback stops where the medium failed.
    e.broken = false;
    e.mode = MCI_MODE_STOP;
    e.dev->Halted();
    EndNotice(e, MCI_NOTIFY_FAILURE);
    return;
  }
  if (p >= e.to) {
    e.mode = MCI_MODE_STOP;
    e.pos = e.to;
    e.dev->Show(e.pos, false, e.fullFlags);
    e.shown = e.pos;
    e.dev->Halted();
    EndNotice(e, MCI_NOTIFY_SUCCESSFUL);
  }
}

// Stops a play or pause where it is (sound up to now is played).
void Halt(Entry& e) {
  // The notice is left to the caller: stop, seek and close end it as aborted, while pause keeps it
  // pending so that it still comes when the resumed play ends.
  if (e.mode == MCI_MODE_PLAY) {
    int64_t p = PositionNow(e);
    // A real-time sink has already been fed past this point by Update, so only the other kind
    // needs the remaining sound.
    if (!SinkIsRealTime()) Feed(e, NativeToMs(e, p));
    e.pos = p;
  }
  if (e.mode == MCI_MODE_PLAY || e.mode == MCI_MODE_PAUSE) e.dev->Halted();
  e.mode = MCI_MODE_STOP;
}

// Gives the earliest clock time at which a running play needs Update, and returns false when
// nothing is playing.
bool NextDeadline(uint32_t* deadline) {
  bool any = false;
  uint32_t best = 0;
  uint32_t now = ClockNow();
  auto consider = [&](uint32_t d) {
    // The signed difference orders times across a wrap: 0x10 minus 0xFFFFFFF0 is +32, so 0x10
    // counts as the later one.
    if (!any || int32_t(d - best) < 0) best = d;
    any = true;
  };
  for (auto& [id, e] : Devices()) {
    if (e.mode != MCI_MODE_PLAY) continue;
    consider(e.startClock + uint32_t(PlayEndClockMs(e)));
    if (e.dev->Frames()) {
      // A frame device also wakes for its next frame: from frame 0 at 10 a second, with frame 2
      // showing, that is 300 ms after startClock. When the next position is the end, the deadline
      // above covers it.
      int64_t next = PositionNow(e) + 1;
      if (next < e.to) consider(e.startClock + uint32_t(NativeToMsUp(e, next - e.from)));
    }
    if (SinkIsRealTime()) consider(now + kRealTimeFeedMs);
  }
  *deadline = best;
  return any;
}

// The ids are gathered first and each is looked up again, so an entry that disappears while
// another is updated neither breaks the loop nor gets touched.
void RunDeadlines() {
  std::vector<MCIDEVICEID> ids;
  for (auto& [id, e] : Devices())
    if (e.mode == MCI_MODE_PLAY) ids.push_back(id);
  for (MCIDEVICEID id : ids) {
    auto it = Devices().find(id);
    if (it != Devices().end()) Update(it->second);
  }
}

const DeadlineSource kSource{NextDeadline, RunDeadlines};

// The source is registered once, at the first successful open, and stays registered; with no play
// running NextDeadline simply reports nothing.
void EnsureSource() {
  static bool added = false;
  if (!added) {
    AddDeadlineSource(&kSource);
    added = true;
  }
}

// Compares without regard to case. Zero means an unknown name, which Open turns into an error.
UINT TypeFromName(const char* name) {
  static const struct {
    const char* name;
    UINT type;
  } kNames[] = {{"waveaudio", MCI_DEVTYPE_WAVEFORM_AUDIO},
                {"sequencer", MCI_DEVTYPE_SEQUENCER},
                {"cdaudio", MCI_DEVTYPE_CD_AUDIO},
                {"animation", MCI_DEVTYPE_ANIMATION},
                {"avivideo", MCI_DEVTYPE_DIGITAL_VIDEO}};
  for (const auto& n : kNames)
    if (strcasecmp(n.name, name) == 0) return n.type;
  return 0;
}

// Judges by what follows the last dot, without regard to case, so "a.b.WAV" is a wave file. A dot
// in a directory name alone yields something like "b\file", which matches nothing and gives zero.
UINT TypeFromElement(const std::string& element) {
  size_t dot = element.rfind('.');
  if (dot == std::string::npos) return 0;
  std::string ext = element.substr(dot + 1);
  static const struct {
    const char* ext;
    UINT type;
  } kExts[] = {{"wav", MCI_DEVTYPE_WAVEFORM_AUDIO}, {"mid", MCI_DEVTYPE_SEQUENCER},
               {"rmi", MCI_DEVTYPE_SEQUENCER},      {"fli", MCI_DEVTYPE_ANIMATION},
               {"flc", MCI_DEVTYPE_ANIMATION},      {"avi", MCI_DEVTYPE_DIGITAL_VIDEO}};
  for (const auto& x : kExts)
    if (strcasecmp(x.ext, ext.c_str()) == 0) return x.type;
  return 0;
}

std::unique_ptr<Device> MakeDevice(UINT type) {
  switch (type) {
    case MCI_DEVTYPE_WAVEFORM_AUDIO:
      return MakeWaveDevice();
    case MCI_DEVTYPE_SEQUENCER:
      return MakeSequencerDevice();
    case MCI_DEVTYPE_CD_AUDIO:
      return MakeCdAudioDevice();
    case MCI_DEVTYPE_ANIMATION:
      return MakeAnimationDevice();
    case MCI_DEVTYPE_DIGITAL_VIDEO:
      return MakeVideoDevice();
    default:
      return nullptr;
  }
}

// Every check and the loading of the medium come before the table is changed, so a failed open
// leaves no entry and the half-made device is freed on return.
MCIERROR Open(DWORD flags, DWORD_PTR params) {
  if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
  auto* p = reinterpret_cast<MCI_OPEN_PARMS*>(params);
  OpenArgs args;
  args.flags = flags;
  UINT type = 0;
  if (flags & MCI_OPEN_TYPE) {
    if (flags & MCI_OPEN_TYPE_ID) {
      // With MCI_OPEN_TYPE_ID the pointer field is a number and must not be read as a string: the
      // low word is the device type, the high word an ordinal.
      DWORD v = DWORD(uintptr_t(p->lpstrDeviceType));
      type = LOWORD(v);
      args.ordinal = HIWORD(v);
    } else if (p->lpstrDeviceType) {
      type = TypeFromName(p->lpstrDeviceType);
    }
    if (!type) return MCIERR_INVALID_DEVICE_NAME;
  }
  if (flags & MCI_OPEN_ELEMENT) {
    if (!p->lpstrElementName || !*p->lpstrElementName) return MCIERR_MISSING_PARAMETER;
    args.element = p->lpstrElementName;
    // A type named by the caller wins over the file's extension.
    if (!type) type = TypeFromElement(args.element);
    if (!type) return MCIERR_INVALID_DEVICE_NAME;
  }
  if (!type) return MCIERR_MISSING_PARAMETER;
  if (args.ordinal > 3) return MCIERR_INVALID_DEVICE_NAME;
  if (type != MCI_DEVTYPE_CD_AUDIO) {
    if (args.element.empty()) return MCIERR_MISSING_PARAMETER;
    // The file devices need an existing regular file, so a directory is reported as not found. The
    // CD device takes no element at all and refuses one below.
    uint16_t dosError = 0;
    if (!DosToHostPath(args.element, NameCodePage::Ansi, args.hostPath, &dosError))
      return MCIERR_FILE_NOT_FOUND;
    struct stat st;
    if (stat(args.hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return MCIERR_FILE_NOT_FOUND;
  } else if (flags & MCI_OPEN_ELEMENT) {
    return MCIERR_FLAGS_NOT_COMPATIBLE;
  }
  std::string alias;
  if (flags & MCI_OPEN_ALIAS) {
    if (!p->lpstrAlias || !*p->lpstrAlias) return MCIERR_MISSING_PARAMETER;
    alias = p->lpstrAlias;
    // Aliases are compared without regard to case. Devices opened without one hold an empty
    // string, which cannot match because an empty alias was refused above.
    for (auto& [id, e] : Devices())
      if (strcasecmp(e.alias.c_str(), alias.c_str()) == 0) return MCIERR_DUPLICATE_ALIAS;
  }
  if (type == MCI_DEVTYPE_ANIMATION || type == MCI_DEVTYPE_DIGITAL_VIDEO) {
    // The longer block is assumed only for these two types, and its extra fields are read only
    // when their flags say they are filled in.
    auto* a = reinterpret_cast<MCI_ANIM_OPEN_PARMS*>(params);
    if (flags & MCI_ANIM_OPEN_WS) args.style = a->dwStyle;
    if (flags & MCI_ANIM_OPEN_PARENT) args.parent = a->hWndParent;
  }
  // Takes the lowest free id, so ids are reused: with 1 and 3 open the next device is 2. Zero is
  // not handed out.
  MCIDEVICEID id = 1;
  while (Devices().count(id)) ++id;
  if (id > kMaxDevices) return MCIERR_OUT_OF_MEMORY;
  args.id = id;
  std::unique_ptr<Device> dev = MakeDevice(type);
  if (!dev) return MCIERR_INVALID_DEVICE_NAME;
  if (MCIERROR err = dev->Load(args)) return err;
  EnsureSource();
  Entry& e = Devices()[id];
  e.id = id;
  e.type = type;
  e.alias = alias;
  e.dev = std::move(dev);
  e.timeFormat = e.dev->Frames() ? MCI_FORMAT_FRAMES : MCI_FORMAT_MILLISECONDS;
  // The first picture is shown at once, and shown is set to match so that position 0 is known to
  // be drawn.
  e.dev->Show(0, false, 0);
  e.shown = 0;
  p->wDeviceID = id;
  if (flags & MCI_NOTIFY) Notify(HWND(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, id);
  return 0;
}

// The end of a play that was asked to wait for it.
void WaitForEnd(Entry& e) {
  // The id is kept and looked up anew each round, since the entry may be closed or stopped during
  // the wait; the reference passed in is not used again.
  MCIDEVICEID id = e.id;
  for (int guard = 0; guard < 1000000; ++guard) {
    auto it = Devices().find(id);
    if (it == Devices().end() || it->second.mode != MCI_MODE_PLAY) return;
    Entry& cur = it->second;
    uint32_t end = cur.startClock + uint32_t(PlayEndClockMs(cur));
    uint32_t now = ClockNow();
    if (int32_t(end - now) > 0) {
      if (ClockIsVirtual()) {
        // A virtual clock jumps straight to the end, so waiting for a long play takes no real
        // time.
        ClockAdvance(end - now);
      } else {
        // On a real clock the wait sleeps in slices, 40 ms for a real-time sink and a second
        // otherwise, so that Update keeps feeding sound between them.
        uint32_t step = std::min<uint32_t>(end - now, SinkIsRealTime() ? kRealTimeFeedMs : 1000);
        timespec ts{time_t(step / 1000), long(step % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
      }
    }
    Update(cur);
  }
}

MCIERROR Play(Entry& e, DWORD flags, DWORD_PTR params) {
  auto* p = reinterpret_cast<MCI_PLAY_PARMS*>(params);
  // A play without these flags reads nothing from the block, so it may come with none.
  if (!p && (flags & (MCI_FROM | MCI_TO | MCI_NOTIFY))) return MCIERR_NULL_PARAMETER_BLOCK;
  int64_t length = e.dev->Length();
  // Ends a play that is already over, with its successful notice, and brings e.pos up to date as
  // the default start below.
  Update(e);
  int64_t from = (flags & MCI_FROM) ? FromFormat(e, p->dwFrom) : e.pos;
  int64_t to = (flags & MCI_TO) ? FromFormat(e, p->dwTo) : length;
  if ((flags & MCI_FROM) && from == length && !(flags & MCI_TO)) to = length;
  // Nothing of the old play has been replaced yet, so a range error leaves it running. Equal ends
  // are allowed and make a play that is over at the next Update.
  if (from < 0 || from > length || to > length || from > to) return MCIERR_OUTOFRANGE;
  // Playing on from the end of the medium starts again at the beginning, but only when no start
  // was given.
  if (!(flags & MCI_FROM) && from >= length) from = 0;
  bool wasPlaying = e.mode == MCI_MODE_PLAY;
  // The play being replaced gets its sound up to now before renderedMs is reset for the new one.
  if (wasPlaying && !SinkIsRealTime()) Feed(e, NativeToMs(e, PositionNow(e)));
  // Must come before the new window is stored, or the old play's notice would go to the new play's
  // window.
  EndNotice(e, (flags & MCI_NOTIFY) ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
  e.mode = MCI_MODE_PLAY;
  e.from = from;
  e.to = to;
  e.pos = from;
  e.startClock = ClockNow();
  e.renderedMs = NativeToMs(e, from);
  e.broken = false;
  e.fullFlags = e.type == MCI_DEVTYPE_DIGITAL_VIDEO
                    ? flags & (MCI_MCIAVI_PLAY_FULLSCREEN | MCI_MCIAVI_PLAY_FULLBY2)
                    : 0;
  if (flags & MCI_NOTIFY) {
    e.notifyPending = true;
    e.notifyWnd = HWND(p->dwCallback);
  }
  e.shown = from;
  e.dev->Show(from, true, e.fullFlags);
  // Comes last because the wait relies on all the state set above, and the entry may be gone when
  // it returns.
  if (flags & MCI_WAIT) WaitForEnd(e);
  return 0;
}

MCIERROR Seek(Entry& e, DWORD flags, DWORD_PTR params) {
  constexpr DWORD kToStart = 0x100, kToEnd = 0x200;
  auto* p = reinterpret_cast<MCI_SEEK_PARMS*>(params);
  int64_t target;
  if (flags & MCI_TO) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    target = FromFormat(e, p->dwTo);
  } else if (flags & kToStart) {
    target = 0;
  } else if (flags & kToEnd) {
    target = e.dev->Length();
  } else {
    return MCIERR_MISSING_PARAMETER;
  }
  // Checked before the halt, so a seek outside the medium leaves a running play alone. The length
  // itself is a valid target.
  if (target < 0 || target > e.dev->Length()) return MCIERR_OUTOFRANGE;
  Update(e);
  Halt(e);
  EndNotice(e, MCI_NOTIFY_ABORTED);
  // Set after Halt, which writes the position where the play stopped.
  e.pos = target;
  e.shown = target;
  e.dev->Show(target, false, 0);
  return 0;
}

MCIERROR Status(Entry& e, DWORD flags, DWORD_PTR params) {
  if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
  auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(params);
  if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
  Update(e);
  bool track = (flags & MCI_TRACK) != 0;
  if (track && (p->dwTrack < 1 || p->dwTrack > DWORD(e.dev->Tracks()))) return MCIERR_OUTOFRANGE;
  int t = int(p->dwTrack);
  switch (p->dwItem) {
    case MCI_STATUS_LENGTH: {
      int64_t len = e.dev->Length();
      if (track) {
        // A track ends where the next begins, the last one at the end of the medium: with starts
        // at 0 and 2000 and a length of 5000 the tracks are 2000 and 3000 long.
        int64_t end = t < e.dev->Tracks() ? e.dev->TrackStart(t + 1) : len;
        len = end - e.dev->TrackStart(t);
      }
      p->dwReturn = ToFormat(e, len);
      return 0;
    }
    case MCI_STATUS_POSITION:
      if (flags & MCI_STATUS_START)
        p->dwReturn = 0;
      else if (track)
        p->dwReturn = ToFormat(e, e.dev->TrackStart(t));
      else
        p->dwReturn = ToFormat(e, PositionNow(e));
      return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
      p->dwReturn = DWORD(e.dev->Tracks());
      return 0;
    case MCI_STATUS_MODE:
      p->dwReturn = e.mode;
      return 0;
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
      p->dwReturn = TRUE;
      return 0;
    case MCI_STATUS_TIME_FORMAT:
      p->dwReturn = e.timeFormat;
      return 0;
    case MCI_STATUS_CURRENT_TRACK: {
      int64_t pos = PositionNow(e);
      int cur = 1;
      // The last track starting at or before the position wins; with no match the answer stays 1.
      for (int i = 1; i <= e.dev->Tracks(); ++i)
        if (e.dev->TrackStart(i) <= pos) cur = i;
      p->dwReturn = DWORD(cur);
      return 0;
    }
    default:
      break;
  }
  if (e.type == MCI_DEVTYPE_SEQUENCER && p->dwItem == MCI_SEQ_STATUS_PORT) {
    p->dwReturn = SequencerPort();
    return 0;
  }
  if (e.type == MCI_DEVTYPE_DIGITAL_VIDEO && p->dwItem == MCI_DGV_STATUS_FRAME_RATE) {
    p->dwReturn = e.dev->RateMilli();
    return 0;
  }
  MCIERROR r = 0;
  // Items not known here are offered to the device, whose own result is returned if it handles
  // them.
  if (e.dev->Command(MCI_STATUS, flags, params, &r)) return r;
  return MCIERR_UNSUPPORTED_FUNCTION;
}

MCIERROR Set(Entry& e, DWORD flags, DWORD_PTR params) {
  auto* p = reinterpret_cast<MCI_SET_PARMS*>(params);
  if (flags & MCI_SET_TIME_FORMAT) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    DWORD f = p->dwTimeFormat;
    bool ok = f == MCI_FORMAT_MILLISECONDS || (f == MCI_FORMAT_FRAMES && e.dev->Frames());
    if (!ok) return MCIERR_BAD_TIME_FORMAT;
    // Only values passed in and out are converted; stored positions are native, so a change of
    // format does not disturb a running play.
    e.timeFormat = f;
  }
  if ((flags & MCI_SET_ON) && (flags & MCI_SET_OFF)) return MCIERR_FLAGS_NOT_COMPATIBLE;
  // With this flag on and off refer to exact seeking, so the sound switch must not be touched.
  if (flags & MCI_DGV_SET_SEEK_EXACTLY) {
    if (e.type != MCI_DEVTYPE_DIGITAL_VIDEO) return MCIERR_UNRECOGNIZED_COMMAND;
  } else if (flags & (MCI_SET_ON | MCI_SET_OFF)) {
    e.audioOn = (flags & MCI_SET_ON) != 0;
  }
  return 0;
}

MCIERROR SetAudio(Entry& e, DWORD flags, DWORD_PTR params) {
  if (e.type != MCI_DEVTYPE_DIGITAL_VIDEO) return MCIERR_UNRECOGNIZED_COMMAND;
  if ((flags & MCI_SET_ON) && (flags & MCI_SET_OFF)) return MCIERR_FLAGS_NOT_COMPATIBLE;
  if (flags & (MCI_SET_ON | MCI_SET_OFF)) e.audioOn = (flags & MCI_SET_ON) != 0;
  if (flags & MCI_DGV_SETAUDIO_ITEM) {
    if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
    MCIERROR r = 0;
    if (e.dev->Command(MCI_SETAUDIO, flags, params, &r)) return r;
    return MCIERR_UNSUPPORTED_FUNCTION;
  }
  return 0;
}

MCIERROR GetDevCaps(Entry& e, DWORD flags, DWORD_PTR params) {
  if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
  if (!(flags & MCI_GETDEVCAPS_ITEM)) return MCIERR_MISSING_PARAMETER;
  auto* p = reinterpret_cast<MCI_GETDEVCAPS_PARMS*>(params);
  bool video = e.type == MCI_DEVTYPE_ANIMATION || e.type == MCI_DEVTYPE_DIGITAL_VIDEO;
  switch (p->dwItem) {
    case MCI_GETDEVCAPS_CAN_RECORD:
      p->dwReturn = FALSE;
      return 0;
    case MCI_GETDEVCAPS_HAS_AUDIO:
      // Answered from the device type alone, so a video reports audio whether or not its file has
      // a sound track.
      p->dwReturn = e.type != MCI_DEVTYPE_ANIMATION;
      return 0;
    case MCI_GETDEVCAPS_HAS_VIDEO:
      p->dwReturn = video;
      return 0;
    case MCI_GETDEVCAPS_DEVICE_TYPE:
      p->dwReturn = e.type;
      return 0;
    case MCI_GETDEVCAPS_USES_FILES:
      p->dwReturn = e.type != MCI_DEVTYPE_CD_AUDIO;
      return 0;
    case MCI_GETDEVCAPS_CAN_PLAY:
      p->dwReturn = TRUE;
      return 0;
    default:
      break;
  }
  if (e.type == MCI_DEVTYPE_ANIMATION && p->dwItem == MCI_ANIM_GETDEVCAPS_NORMAL_RATE) {
    // Whole frames a second, the fraction dropped: a rate of 12500 gives 12.
    p->dwReturn = e.dev->RateMilli() / 1000;
    return 0;
  }
  if (e.type == MCI_DEVTYPE_ANIMATION && p->dwItem == MCI_ANIM_GETDEVCAPS_CAN_STRETCH) {
    p->dwReturn = TRUE;
    return 0;
  }
  return MCIERR_UNSUPPORTED_FUNCTION;
}

// The id must be in the table, as the lookup is not checked; Dispatch and ForgetDevices see to
// that.
MCIERROR Close(MCIDEVICEID id, DWORD flags, DWORD_PTR params) {
  auto it = Devices().find(id);
  Entry& e = it->second;
  Update(e);
  Halt(e);
  EndNotice(e, MCI_NOTIFY_ABORTED);
  HWND cb = (flags & MCI_NOTIFY) ? CallbackOf(params) : 0;
  // This destroys the entry and its device, so the notice after it uses only the copied window and
  // id.
  Devices().erase(it);
  if (cb) Notify(cb, MCI_NOTIFY_SUCCESSFUL, id);
  return 0;
}

MCIERROR Dispatch(MCIDEVICEID id, UINT message, DWORD flags, DWORD_PTR params) {
  if (message == MCI_OPEN) return Open(flags, params);
  auto it = Devices().find(id);
  if (it == Devices().end()) return MCIERR_INVALID_DEVICE_ID;
  Entry& e = it->second;
  if ((flags & MCI_NOTIFY) && !params) return MCIERR_NULL_PARAMETER_BLOCK;
  MCIERROR r = 0;
  switch (message) {
    case MCI_CLOSE:
      return Close(id, flags, params);
    case MCI_PLAY:
      // Returns directly because the notice of a play belongs to its end; falling through would
      // post a second one at once.
      return Play(e, flags, params);
    case MCI_STOP:
      Update(e);
      Halt(e);
      EndNotice(e, MCI_NOTIFY_ABORTED);
      break;
    case MCI_PAUSE:
      Update(e);
      if (e.mode == MCI_MODE_PLAY) {
        Halt(e);
        // Overrides the stopped mode that Halt has just set.
        e.mode = MCI_MODE_PAUSE;
      }
      break;
    case MCI_RESUME:
      if (e.mode == MCI_MODE_PAUSE) {
        e.mode = MCI_MODE_PLAY;
        // The play is rebased on the pause position with its end unchanged: one from 0 to 10000 ms
        // paused at 4000 runs another 6000 ms from now. A device that is not paused is left as it
        // is, and the command succeeds.
        e.from = e.pos;
        e.startClock = ClockNow();
        e.renderedMs = NativeToMs(e, e.pos);
      }
      break;
    case MCI_SEEK:
      r = Seek(e, flags, params);
      break;
    case MCI_CUE:
      if (flags & MCI_TO) {
        if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
        if (e.type != MCI_DEVTYPE_DIGITAL_VIDEO) return MCIERR_UNRECOGNIZED_COMMAND;
        // Cueing a video that is playing succeeds without moving it.
        if (e.mode != MCI_MODE_PLAY) r = Seek(e, MCI_TO, params);
      }
      break;
    case MCI_STATUS:
      r = Status(e, flags, params);
      break;
    case MCI_SET:
      r = Set(e, flags, params);
      break;
    case MCI_SETAUDIO:
      r = SetAudio(e, flags, params);
      break;
    case MCI_GETDEVCAPS:
      r = GetDevCaps(e, flags, params);
      break;
    default:
      if (!e.dev->Command(message, flags, params, &r)) return MCIERR_UNRECOGNIZED_COMMAND;
      break;
  }
  // These commands are finished on return, so success is announced at once; a failed one posts
  // nothing and only returns its error.
  if (r == 0 && (flags & MCI_NOTIFY)) Notify(CallbackOf(params), MCI_NOTIFY_SUCCESSFUL, id);
  return r;
}

struct ErrorText {
  DWORD error;
  const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "The device id is not that of an open media device."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The media device does not know this command."},
    {MCIERR_HARDWARE, "The media device reported a hardware problem."},
    {MCIERR_INVALID_DEVICE_NAME, "There is no media device of that name or type."},
    {MCIERR_OUT_OF_MEMORY, "There is not enough memory for this media command."},
    {MCIERR_DEVICE_OPEN, "The media device is already open; close it first."},
    {MCIERR_CANNOT_LOAD_DRIVER, "The driver of the media device could not be loaded."},
    {MCIERR_BAD_INTEGER, "A number given to the media device is not valid."},
    {MCIERR_DRIVER_INTERNAL, "The media device's driver failed."},
    {MCIERR_MISSING_PARAMETER, "The media command is missing a parameter it needs."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The media device cannot do this."},
    {MCIERR_FILE_NOT_FOUND, "The media file cannot be found."},
    {MCIERR_DEVICE_NOT_READY, "The media device is not ready."},
    {MCIERR_INTERNAL, "The media system failed while starting the device."},
    {MCIERR_OUTOFRANGE, "The position is outside the medium."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The options given to the media command do not go together."},
    {MCIERR_DUPLICATE_ALIAS, "Another open media device already has this alias."},
    {MCIERR_BAD_TIME_FORMAT, "The media device does not know this time format."},
    {MCIERR_INVALID_FILE, "The media file is damaged or of a kind the device cannot play."},
    {MCIERR_NULL_PARAMETER_BLOCK, "The media command was given no parameters."},
    {MCIERR_NO_WINDOW, "The window given to the media device does not exist."},
    {MCIERR_NONAPPLICABLE_FUNCTION, "The media command does not apply to this device."},
};

}  // namespace

int OpenDeviceCount() {
  return int(Devices().size());
}

void ForgetDevices() {
  SequencerPort() = MCI_SEQ_MAPPER;
  std::vector<MCIDEVICEID> ids;
  // Close erases from the table, so the ids are copied before any device is closed.
  for (auto& [id, e] : Devices()) ids.push_back(id);
  for (MCIDEVICEID id : ids) Close(id, 0, 0);
}

}  // namespace platform::mci

namespace platform {
int OpenMediaDevices() {
  return mci::OpenDeviceCount();
}
void SetSequencerPort(uint16_t port) {
  mci::SequencerPort() = port;
}
}  // namespace platform

namespace platform {
namespace {
std::vector<MciCommand>& Log() {
  static std::vector<MciCommand> log;
  return log;
}
}  // namespace
// The reference is to the live record, which the next mciSendCommand changes.
const std::vector<MciCommand>& MciCommands() {
  return Log();
}
void ClearMciCommands() {
  Log().clear();
}
}  // namespace platform

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD flags, DWORD_PTR params) {
  // A bounded record: a test that plays for long keeps the last commands.
  auto& log = platform::Log();
  // Dropping the older half at once keeps the costly shift rare; after a trim the record holds
  // 2049 commands, counting the new one.
  if (log.size() >= 4096) log.erase(log.begin(), log.begin() + 2048);
  // Recorded before it is carried out, so refused commands and those for unknown devices appear
  // too.
  log.push_back({device, uint16_t(message), flags});
  return platform::mci::Dispatch(device, message, flags, params);
}

BOOL mciGetErrorString(DWORD error, LPSTR text, UINT size) {
  if (!text || !size) return FALSE;
  // A code that is not in the table leaves an empty string along with FALSE.
  text[0] = 0;
  for (const auto& e : platform::mci::kErrorTexts) {
    if (e.error != error) continue;
    // The size includes the terminator, so a buffer of 10 takes 9 characters; the check for zero
    // above keeps size - 1 from wrapping.
    size_t n = std::min<size_t>(strlen(e.text), size - 1);
    memcpy(text, e.text, n);
    text[n] = 0;
    return TRUE;
  }
  return FALSE;
}
