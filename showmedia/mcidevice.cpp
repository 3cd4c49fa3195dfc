/*
 * Drives one MCI device from opening to closing and keeps a copy of its state in the object's
 * fields. An open runs BeginOpen, an MCI_OPEN through OpenDevice, then FinishOpen, which moves the
 * stored positions into device units; Close moves them back. Start and Play launch playback, and
 * the completion notice comes back through WindowProc to OnMciNotify, which repeats the play or
 * ends it and tells the owner window. Fades run on a WM_TIMER sent to the same window, so both
 * notices and fades need messages to be dispatched. Failures are reported through ReportError.
 */
#include "showmedia/mcidevice.h"

#include <algorithm>
#include <cstring>

namespace showmedia {

CMCIDevice::CMCIDevice() = default;

CMCIDevice::~CMCIDevice() {
  // Close comes before DestroyWindow because closing stops playback, and Stop may still dispatch a
  // notice to this window. The qualified name states what a destructor does anyway: overrides in
  // derived classes no longer run here.
  CMCIDevice::Close();
  if (m_hWnd) DestroyWindow();
}

// ---------------------------------------------------------------------------
// Settings.

void CMCIDevice::SetFileName(const std::string& name) {
  // The name is fixed while the device is open. The error carries the device id in its high word,
  // and the old name stays.
  if (m_open) {
    ReportError(DWORD(MCIERR_DEVICE_OPEN) | (DWORD(m_deviceId) << 16), nullptr);
    return;
  }
  m_fileName = name;
}

// A negative start counts as 0. An end of 0 means no end was chosen, so it is left alone; any
// other end is pushed up to the start, so that the range never runs backwards. With an end of
// 3000, a start of 5000 makes both 5000.
void CMCIDevice::SetFrom(int32_t ms) {
  m_from = ToDeviceUnits(ms < 0 ? 0 : ms);
  if (m_to != 0 && m_from > m_to) m_to = m_from;
}

void CMCIDevice::SetTo(int32_t ms) {
  m_to = ToDeviceUnits(ms);
  // The length can be asked only of an open device, so an end set earlier is stored without this
  // cap.
  if (m_open) {
    int32_t length = GetMediaNativeLength();
    if (m_to >= length) m_to = length;
  }
  // The last setter called wins: here the start gives way to the end, while in SetFrom the end
  // gives way to the start.
  if (m_to != 0 && m_from > m_to) m_from = m_to;
}

void CMCIDevice::SetRepeatCount(int16_t count) {
  m_repeatCount = std::max<int16_t>(count, 0);
  // Lowering the count also shortens the run in progress, but raising it does not extend it: with
  // 3 repeats left, a new count of 1 leaves 1, and a new count of 5 still leaves 3.
  m_repeatsLeft = std::min(m_repeatsLeft, m_repeatCount);
}

void CMCIDevice::SetErrorHandling(BOOL showErrors, MciFailureCallback callback, DWORD userData) {
  m_showErrors = int16_t(showErrors ? 1 : 0);
  m_failureCallback = callback;
  m_failureData = userData;
}

// Changes fields only and sends nothing to the device. The type id, device index, fades, play
// flags, error handling, owner and window keep their values.
void CMCIDevice::ResetState() {
  m_from = m_to = m_start = 0;
  m_deviceId = 0;
  m_fileName.clear();
  m_loop = 0;
  m_repeatCount = m_repeatsLeft = 0;
  m_volume = -1;
  m_volumeControl = 0;
  m_open = m_playing = m_segment = 0;
  m_position = m_length = 0;
  m_savedVolume = 0;
  m_ignoreNextNotification = 0;
}

// ---------------------------------------------------------------------------
// Units. The products are taken in 64 bits and truncated as the 32-bit
// values are, so that long media keep their positions.

int32_t CMCIDevice::ToDeviceUnits(int32_t ms) {
  // While the device is closed, positions stay in milliseconds and pass through unchanged. While
  // open, the media's start is added: with a start of 2000, 500 becomes 2500. FromDeviceUnits
  // takes it off again.
  if (!m_open) return ms;
  return int32_t(uint32_t(int64_t(ms) + m_start));
}

int32_t CMCIDevice::FromDeviceUnits(int32_t units) {
  if (!m_open) return units;
  return int32_t(uint32_t(units) - uint32_t(m_start));
}

// ---------------------------------------------------------------------------
// Errors.

DWORD CMCIDevice::Send(UINT message, DWORD flags, void* params) {
  return mciSendCommand(m_deviceId, message, flags, DWORD_PTR(params));
}

void CMCIDevice::ReportError(DWORD value, LPCSTR operation) {
  bool found = false;
  std::string text;
  // Codes with 0xFFFF in the high word belong to this object, so MCI is not asked for their text.
  if (HIWORD(value) != 0xFFFF) {
    char buffer[256];
    if (mciGetErrorString(value, buffer, sizeof buffer) && buffer[0]) {
      text = buffer;
      found = true;
    }
  }
  if (!found && LOWORD(value) == 1) {
    text = "Playback has stopped abnormally.";
    found = true;
  }
  // A code without a text leaves the previous error text in place.
  if (found) m_errorText = text;
  if (m_showErrors) {
    if (operation) OutputDebugString(operation);
    if (found && !text.empty()) MessageBox(0, text.c_str(), nullptr, MB_ICONEXCLAMATION);
  }
  // The callback runs last and does not depend on the message box setting, so a caller can turn
  // the boxes off and still hear of failures.
  if (m_failureCallback) m_failureCallback(value, m_failureData);
}

// ---------------------------------------------------------------------------
// Queries.

bool CMCIDevice::StatusItem(DWORD flags, DWORD item, DWORD track, DWORD* value, LPCSTR operation) {
  // On failure the error has already been reported and *value is untouched, which is why callers
  // set their variable to 0 first.
  MCI_STATUS_PARMS p{};
  p.dwItem = item;
  p.dwTrack = track;
  DWORD err = Send(MCI_STATUS, MCI_STATUS_ITEM | flags, &p);
  if (err) {
    ReportError(err, operation);
    return false;
  }
  *value = p.dwReturn;
  return true;
}

UINT CMCIDevice::GetMode() {
  if (!m_open) return MCI_MODE_NOT_READY;
  DWORD mode = 0;
  if (!StatusItem(0, MCI_STATUS_MODE, 0, &mode, "Get Mode")) return 0;
  return UINT(mode);
}

// Asks the device itself, unlike m_playing, which records what the object last started or was
// told. Stop relies on the difference: it clears m_playing and can still read a live position.
BOOL CMCIDevice::IsPlaying() {
  return GetMode() == MCI_MODE_PLAY;
}

BOOL CMCIDevice::IsPaused() {
  return GetMode() == MCI_MODE_PAUSE;
}

int32_t CMCIDevice::GetMediaPosition() {
  // When the device is not playing, the last stored position answers. Seek, Stop, Pause and the
  // final notice keep it up to date.
  if (!IsPlaying()) return FromDeviceUnits(m_position);
  DWORD pos = 0;
  if (!StatusItem(0, MCI_STATUS_POSITION, 0, &pos, "Get Current Position")) return 0;
  m_position = int32_t(pos);
  return FromDeviceUnits(int32_t(pos));
}

int32_t CMCIDevice::GetStartPosition() {
  // A start other than 0 is remembered until Close clears it; a start of 0 is asked for again on
  // each call while open.
  if (!m_open || m_start != 0) return m_start;
  DWORD start = 0;
  if (!StatusItem(MCI_STATUS_START, MCI_STATUS_POSITION, 0, &start, "Get Current Position"))
    return 0;
  m_start = int32_t(start);
  return m_start;
}

int32_t CMCIDevice::GetMediaNativeLength() {
  if (!m_open) return 0;
  // The length is asked for once per opening. Close zeroes it, so that the next file is measured
  // afresh.
  if (m_length) return m_length;
  DWORD length = 0;
  if (!StatusItem(MCI_WAIT, MCI_STATUS_LENGTH, 0, &length, "Get Native Length")) return 0;
  m_length = int32_t(length);
  return m_length;
}

DWORD CMCIDevice::GetDevCaps(DWORD item) {
  MCI_GETDEVCAPS_PARMS p{};
  p.dwItem = item;
  DWORD err = Send(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, &p);
  if (err) {
    ReportError(err, "GetDevCaps");
    // A failed query gives 0, the same answer as a capability the device lacks.
    return 0;
  }
  return p.dwReturn;
}

// ---------------------------------------------------------------------------
// Volume.

BOOL WaveOutHasVolume(UINT device) {
  WAVEOUTCAPS caps{};
  // A nonzero result from waveOutGetDevCaps is an error and counts as having no volume control.
  if (waveOutGetDevCaps(device, &caps, sizeof caps)) return FALSE;
  return (caps.dwSupport & WAVECAPS_VOLUME) != 0;
}

BOOL CMCIDevice::HasVolumeControl() {
  AUXCAPS caps{};
  if (auxGetDevCaps(m_deviceIndex, &caps, sizeof caps)) return FALSE;
  return (caps.dwSupport & AUXCAPS_VOLUME) != 0;
}

void CMCIDevice::SetVolume(int16_t percent) {
  m_volume = std::clamp<int16_t>(percent, -1, 100);
  // -1 means no volume was chosen: the device and the fade level stay as they are.
  if (m_volume < 0) return;
  // Scales a percentage to the 16-bit volume range: 50 gives 32750 and 100 gives 65500, which
  // still fits. The same level then goes into both halves of the DWORD, one for each channel.
  m_fadeLevel = uint16_t(m_volume * 655);
  if (m_open && m_volumeControl) SetSystemVolume(DWORD(m_fadeLevel) | (DWORD(m_fadeLevel) << 16));
}

DWORD CMCIDevice::ReadVolume(UINT (*get)(UINT, LPDWORD)) {
  // 0 stands for a closed device, a device without volume control and a failed read as well as for
  // silence.
  if (!m_open || !m_volumeControl) return 0;
  DWORD v = 0;
  if (UINT err = get(m_deviceIndex, &v)) {
    ReportError(err, "Get System Volume");
    return 0;
  }
  return v;
}

void CMCIDevice::WriteVolume(UINT (*set)(UINT, DWORD), DWORD volume) {
  if (!m_open || !m_volumeControl) return;
  if (UINT err = set(m_deviceIndex, volume)) ReportError(err, "Set System Volume");
}

DWORD CMCIDevice::GetSystemVolume() {
  return ReadVolume(auxGetVolume);
}

void CMCIDevice::SetSystemVolume(DWORD volume) {
  WriteVolume(auxSetVolume, volume);
}

UINT CMCIDevice::GetFadeTimerId() {
  return 11;
}

// ---------------------------------------------------------------------------
// Opening and closing.

BOOL CMCIDevice::CreateDeviceWindow() {
  if (!CreateEx(0, AfxRegisterWndClass(0), "MCI Device", 0, 0, 0, 0, 0, 0, 0)) return FALSE;
  // A nonzero marker tells BeginOpen that the window exists, so closing and opening again reuses
  // it.
  m_windowMarker = DWORD(m_hWnd);
  return TRUE;
}

bool CMCIDevice::BeginOpen(DWORD* result) {
  m_errorText.clear();
  *result = 0;
  // Already open is not an error: the caller gets false with a result of 0, so its Open ends with
  // success.
  if (m_open) return false;
  if (!m_windowMarker && !CreateDeviceWindow()) {
    ReportError(kErrNoWindow, nullptr);
    *result = kErrNoWindow;
    return false;
  }
  return true;
}

DWORD CMCIDevice::OpenDevice(DWORD flags, MCI_OPEN_PARMS* p, LPCSTR operation) {
  p->dwCallback = Callback();
  // The command goes to device 0 because no id exists until MCI_OPEN succeeds. The id and the open
  // flag are set only after that, so a failed open leaves the object closed.
  DWORD err = mciSendCommand(0, MCI_OPEN, flags, DWORD_PTR(p));
  if (err) {
    ReportError(err, operation);
    return err;
  }
  m_deviceId = p->wDeviceID;
  m_open = 1;
  return 0;
}

DWORD CMCIDevice::OpenElement(LPCSTR alias, LPCSTR operation) {
  if (m_fileName.empty()) {
    ReportError(MCIERR_MISSING_PARAMETER, operation);
    return MCIERR_MISSING_PARAMETER;
  }
  // The alias is kept in a member, so the pointer put into the parameter block below outlives this
  // call.
  m_alias = alias ? alias : "";
  MCI_OPEN_PARMS p{};
  p.lpstrDeviceType = MCI_TYPE_ID(m_deviceTypeId, m_deviceIndex);
  p.lpstrElementName = m_fileName.c_str();
  p.lpstrAlias = m_alias.c_str();
  DWORD flags = MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID;
  if (!m_alias.empty()) flags |= MCI_OPEN_ALIAS;
  return OpenDevice(flags, &p, operation);
}

DWORD CMCIDevice::SetTimeFormat(DWORD format, LPCSTR operation) {
  MCI_SET_PARMS p{};
  p.dwTimeFormat = format;
  DWORD err = Send(MCI_SET, MCI_SET_TIME_FORMAT, &p);
  if (err) {
    ReportError(err, operation);
    // A device without the wanted time format is not left open. The caller gets the format error,
    // not the result of Close.
    Close();
  }
  return err;
}

void CMCIDevice::FinishOpen() {
  m_volumeControl = int16_t(HasVolumeControl() ? 1 : 0);
  if (m_volumeControl) {
    // The volume is saved before SetVolume changes it, so that Close can put it back.
    m_savedVolume = GetSystemVolume();
    if (m_volume >= 0)
      SetVolume(m_volume);
    else
      SetVolume(int16_t(LOWORD(m_savedVolume) / 655));
  }
  // The start must be known before any conversion, since ToDeviceUnits adds it. An end of 0 is
  // then replaced by the full length.
  m_start = GetStartPosition();
  m_from = ToDeviceUnits(m_from);
  m_position = m_from;
  m_to = m_to != 0 ? ToDeviceUnits(m_to) : GetMediaNativeLength();
}

// The base object has no device type to open, so this version just reports a missing parameter.
DWORD CMCIDevice::Open(LPCSTR) {
  m_errorText.clear();
  ReportError(MCIERR_MISSING_PARAMETER, "Open");
  return MCIERR_MISSING_PARAMETER;
}

DWORD CMCIDevice::Close() {
  Stop();
  if (!m_open) return 0;
  // The positions go back to milliseconds while m_open and m_start are still set; after that the
  // conversion would change nothing.
  m_from = FromDeviceUnits(m_from);
  m_to = FromDeviceUnits(m_to);
  m_length = 0;
  MCI_GENERIC_PARMS p{Callback()};
  DWORD err = Send(MCI_CLOSE, MCI_WAIT, &p);
  if (err) {
    ReportError(err, "Close");
    return err;
  }
  // Must come before m_open is cleared, because WriteVolume does nothing on a closed device.
  if (m_volumeControl) SetSystemVolume(m_savedVolume);
  m_open = 0;
  m_start = 0;
  m_deviceId = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Playing.

void CMCIDevice::KillFadeTimer() {
  if (m_fadeTimer && m_hWnd) KillTimer(m_hWnd, m_fadeTimer);
  m_fadeTimer = 0;
}

DWORD CMCIDevice::Start() {
  if (m_playing) {
    if (DWORD err = Stop()) return err;
  }
  // A looping run never uses up the repeat count, so it is reloaded only when looping is off.
  if (!m_loop) m_repeatsLeft = m_repeatCount;
  if (m_fadeIn || m_fadeOut) {
    m_fadeEnd = m_to;
    m_fadeTimer = SetTimer(m_hWnd, GetFadeTimerId(), kFadeTimerPeriod, nullptr);
  }
  // A fade-in starts from silence and the timer raises the level. Otherwise the chosen volume is
  // set again, since an earlier fade-out may have left it low.
  if (m_fadeIn)
    SetSystemVolume(0);
  else
    SetVolume(m_volume);
  return Play(m_from, FALSE);
}

DWORD CMCIDevice::Play(int32_t from, BOOL inMilliseconds) {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "Play");
    return MCIERR_DEVICE_NOT_READY;
  }
  MCI_PLAY_PARMS p{};
  p.dwCallback = Callback();
  p.dwFrom = DWORD(inMilliseconds ? ToDeviceUnits(from) : from);
  // An end that converts back to 0 milliseconds counts as not set, and the stored length is used
  // instead.
  p.dwTo = DWORD(FromDeviceUnits(m_to) != 0 ? m_to : m_length);
  m_currentEnd = int32_t(p.dwTo);
  // Marks a play of the whole range, which OnMciNotify may repeat; PlayFromTo sets 1 and is not
  // repeated.
  m_segment = 0;
  DWORD err = Send(MCI_PLAY, m_playFlags | MCI_FROM | MCI_TO, &p);
  if (err) {
    ReportError(err, "Play");
    m_playing = 0;
  } else {
    m_playing = 1;
  }
  return err;
}

DWORD CMCIDevice::PlayFromTo(int32_t from, int32_t to, BOOL inMilliseconds) {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "PlayFromTo");
    return MCIERR_DEVICE_NOT_READY;
  }
  DWORD flags = m_playFlags;
  MCI_PLAY_PARMS p{};
  p.dwCallback = Callback();
  // A negative start leaves out MCI_FROM, so the device goes on from where it stands. An end of 0
  // or less leaves out MCI_TO, so it runs to the end of the media.
  if (from >= 0) {
    flags |= MCI_FROM;
    int32_t f = inMilliseconds ? ToDeviceUnits(from) : from;
    p.dwFrom = DWORD(std::max(f, GetStartPosition()));
  }
  if (to > 0) {
    flags |= MCI_TO;
    int32_t t = inMilliseconds ? ToDeviceUnits(to) : to;
    p.dwTo = DWORD(std::min(t, GetMediaNativeLength()));
    m_currentEnd = int32_t(p.dwTo);
  } else {
    m_currentEnd = GetMediaNativeLength();
  }
  m_segment = 1;
  DWORD err = Send(MCI_PLAY, flags, &p);
  if (err) {
    ReportError(err, "PlayFromTo");
    m_playing = 0;
  } else {
    m_playing = 1;
  }
  return err;
}

void CMCIDevice::Seek(int32_t ms) {
  if (ms < 0) ms = 0;
  m_position = ToDeviceUnits(ms);
  // When idle, only the device's position moves. When playing, a new play command has to carry on
  // from the new position.
  if (!m_playing) {
    if (m_open) {
      MCI_SEEK_PARMS p{};
      p.dwTo = DWORD(m_position);
      Send(MCI_SEEK, MCI_TO | MCI_WAIT, &p);
    }
    return;
  }
  if (m_to >= m_position || m_segment) {
    // PlayFromTo marks the play as a segment, which would cancel the remaining repeats, so the old
    // mark is put back. The new command also replaces the running one, whose notice must not be
    // taken for the end of playback.
    int16_t segment = m_segment;
    m_ignoreNextNotification = 1;
    PlayFromTo(m_position, m_currentEnd, FALSE);
    m_segment = segment;
  } else {
    Stop();
  }
}

DWORD CMCIDevice::Stop() {
  if (!m_open) return 0;
  KillFadeTimer();
  // Only a running play owes a notice, so with nothing playing the loop below is skipped.
  m_notificationReceived = int16_t(m_playing ? 0 : 1);
  // Cleared before the stop is sent, so that a notice arriving meanwhile cannot start a repeat.
  m_playing = 0;
  m_position = ToDeviceUnits(GetMediaPosition());
  DWORD err = Send(MCI_STOP, MCI_WAIT, nullptr);
  if (err) {
    ReportError(err, "Stop");
    return err;
  }
  MSG msg;
  // Dispatches waiting messages until the notice has arrived, so that it does not reach a later
  // play. An empty queue also ends the loop.
  while (!m_notificationReceived && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  m_playing = 0;
  return 0;
}

DWORD CMCIDevice::StopWithFade() {
  if (!m_fadeOut) return Stop();
  int32_t position = GetMediaPosition();
  // Brings the end of the fade forward. With a start of 0, at position 10000 with a fade-out of
  // 2000, an end of 60000 becomes 12000.
  if (m_fadeEnd - position > m_fadeOut) m_fadeEnd = position + m_fadeOut;
  // A tenth of the present volume counts as faded out: from 32750 the loop ends at 3275 or below.
  UINT threshold = HIWORD(GetSystemVolume()) / 10;
  m_fadingOutToStop = 1;
  // Each pass dispatches one message; an idle queue moves on to the fade
  // timer. The bound keeps a device whose volume never falls from holding
  // the show.
  for (int passes = 0; passes < 100000 && IsPlaying() && HIWORD(GetSystemVolume()) > threshold;
       ++passes) {
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      WaitMessage();
    }
  }
  DWORD err = Stop();
  m_fadingOutToStop = 0;
  return err;
}

DWORD CMCIDevice::OnFadeTimer() {
  int32_t elapsed = GetMediaPosition() - m_from;
  int32_t remaining = m_fadeEnd - m_from - elapsed;
  double level = m_fadeLevel;
  uint32_t a = m_fadeLevel, b = m_fadeLevel;
  // Each fade is a straight line, and the lower of the two wins where they overlap. At level
  // 65500, a fade-in of 2000 gives 16375 after 500. The floor of 0 keeps a negative time from
  // wrapping to a huge unsigned level.
  if (m_fadeIn && m_fadeIn > elapsed) a = uint32_t(std::max(0.0, level / m_fadeIn * elapsed));
  if (m_fadeOut && m_fadeOut > remaining)
    b = uint32_t(std::max(0.0, level / m_fadeOut * remaining));
  uint16_t v = uint16_t(std::min(a, b));
  // Writes to the device directly, because SetVolume would overwrite m_fadeLevel, the level both
  // fades are scaled from.
  SetSystemVolume(DWORD(v) | (DWORD(v) << 16));
  return 0;
}

DWORD CMCIDevice::Mute(BOOL on) {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "Mute");
    return MCIERR_DEVICE_NOT_READY;
  }
  DWORD err = Send(MCI_SET, on ? MCI_SET_OFF : MCI_SET_ON, nullptr);
  if (err) ReportError(err, "Mute");
  return err;
}

DWORD CMCIDevice::Pause() {
  if (!IsPlaying()) return 0;
  // Stored before the pause, since GetMediaPosition answers from m_position once the device no
  // longer plays.
  m_position = ToDeviceUnits(GetMediaPosition());
  DWORD err = Send(MCI_PAUSE, MCI_WAIT, nullptr);
  if (err) ReportError(err, "Pause");
  return err;
}

DWORD CMCIDevice::Resume() {
  DWORD err = Send(MCI_RESUME, 0, nullptr);
  if (err) ReportError(err, "Resume");
  return err;
}

DWORD CMCIDevice::ReplayFromPosition(LPCSTR operation) {
  int16_t showErrors = m_showErrors;
  int16_t segment = m_segment;
  MciFailureCallback callback = m_failureCallback;
  // Reporting is silenced during the replay so that a failure is announced once, under the
  // caller's operation name, after the handlers are back in place.
  m_showErrors = 0;
  m_failureCallback = nullptr;
  DWORD err = PlayFromTo(-1, FromDeviceUnits(m_currentEnd), TRUE);
  m_showErrors = showErrors;
  m_segment = segment;
  m_failureCallback = callback;
  if (err) ReportError(err, operation);
  return err;
}

DWORD CMCIDevice::Cue() {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "Cue");
    return MCIERR_DEVICE_NOT_READY;
  }
  MCI_SEEK_PARMS p{};
  p.dwTo = DWORD(m_from);
  DWORD err = Send(MCI_SEEK, MCI_TO | MCI_WAIT, &p);
  if (err) ReportError(err, "Cue");
  return err;
}

// ---------------------------------------------------------------------------
// Notices.

DWORD CMCIDevice::OnMciNotify(UINT flags, DWORD) {
  // Set even for a notice that is ignored, because Stop waits for this flag.
  m_notificationReceived = 1;
  if (m_ignoreNextNotification) {
    m_ignoreNextNotification = 0;
    return 0;
  }
  DWORD result = 0;
  if (flags == MCI_NOTIFY_SUCCESSFUL) {
    // A count of 2 gives three plays in all: the first and two repeats. Looping is tested first,
    // so it leaves the count alone. A repeat returns here, so the owner hears only of the last
    // pass.
    if (m_playing && !m_segment && (m_loop || m_repeatsLeft-- > 0)) return Play(m_from, FALSE);
    KillFadeTimer();
    if (m_playing) m_position = FromDeviceUnits(m_to) != 0 ? m_to : m_length;
    m_playing = 0;
  } else {
    if (flags == MCI_NOTIFY_FAILURE) {
      ReportError(kErrPlaybackFailed, "Failure");
      result = kErrPlaybackFailed;
      m_playing = 0;
    } else if (flags == MCI_NOTIFY_ABORTED) {
      m_playing = 0;
    }
    KillFadeTimer();
    // Playback may have been cut off in the middle of a fade, so the chosen volume is put back.
    SetVolume(m_volume);
  }
  if (m_owner && m_owner->m_hWnd)
    SendMessage(m_owner->m_hWnd, MM_MCINOTIFY, WPARAM(flags), LPARAM(this));
  return result;
}

LRESULT CMCIDevice::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MM_MCINOTIFY) return LRESULT(OnMciNotify(UINT(wParam), DWORD(lParam)));
  if (message == WM_TIMER) return LRESULT(OnFadeTimer());
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace showmedia
