/*
 * Drives animation and digital-video devices through MCI commands, on top of a common device base
 * class. Settings made while a device is closed are just stored. Open then sends them in a fixed
 * order: open the element, choose frames as time format, attach the window, read rate and start,
 * and convert the stored range. From then on positions are in frames, and the conversion methods
 * translate from and to milliseconds.
 */
#include "showmedia/videodevices.h"

#include <algorithm>

namespace showmedia {
namespace {

bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// MCI rectangles carry width and height in right and bottom: {10, 20, 110, 80} is sent as {10, 20,
// 100, 60}. FromWhere turns a device's answer back into edges.
void PutRect(MCI_ANIM_RECT_PARMS& p, const RECT& r) {
  p.rc = RECT{r.left, r.top, int16_t(r.right - r.left), int16_t(r.bottom - r.top)};
}

RECT FromWhere(const RECT& rc) {
  return RECT{rc.left, rc.top, int16_t(rc.left + rc.right), int16_t(rc.top + rc.bottom)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Animation.

CAnimationDevice::CAnimationDevice() {
  m_deviceTypeId = MCI_DEVTYPE_ANIMATION;
  m_mediaType = kMediaAnimation;
}

CAnimationDevice::~CAnimationDevice() {
  Close();
}

void CAnimationDevice::ResetState() {
  CMCIDevice::ResetState();
  m_frameRate = 0;
}

int32_t CAnimationDevice::ToDeviceUnits(int32_t ms) {
  if (!m_open) return ms;
  // The rate is in whole frames per second: 2000 ms at 15 is 30 frames, plus the start position.
  // The product is formed in 64 bits so that long times do not overflow.
  return int32_t(uint32_t(int64_t(ms) * m_frameRate / 1000 + m_start));
}

int32_t CAnimationDevice::FromDeviceUnits(int32_t units) {
  if (!m_open) return units;
  uint32_t frames = uint32_t(units) - uint32_t(m_start);
  // A device that gave no rate counts its frames as milliseconds.
  if (m_frameRate == 0) return int32_t(frames);
  return int32_t(uint32_t(uint64_t(frames) * 1000u / uint32_t(m_frameRate)));
}

int32_t CAnimationDevice::GetLengthUnits() {
  return GetMediaNativeLength();
}

int32_t CAnimationDevice::GetFrameTime() {
  // The difference of two rounded times, so it is approximate: at rate 15 and start 0 it is 133 -
  // 66 = 67 ms.
  return FromDeviceUnits(2) - FromDeviceUnits(1);
}

void CAnimationDevice::SetFromUnits(int32_t frames) {
  m_from = frames < 0 ? 0 : frames;
}

int32_t CAnimationDevice::GetFromUnits() {
  return m_from;
}

void CAnimationDevice::SetToUnits(int32_t frames) {
  // The upper end is held to the media's length, while a negative value passes unchanged.
  m_to = std::min(frames, GetMediaNativeLength());
}

int32_t CAnimationDevice::GetToUnits() {
  return m_to;
}

void CAnimationDevice::Seek(int32_t ms) {
  CMCIDevice::Seek(ms);
}

int32_t CAnimationDevice::GetMediaPosition() {
  return CMCIDevice::GetMediaPosition();
}

BOOL CAnimationDevice::CanStretch() {
  return GetDevCaps(MCI_ANIM_GETDEVCAPS_CAN_STRETCH) != 0;
}

DWORD CAnimationDevice::SetPlayWindow(HWND window) {
  m_playWindow = window;
  // On a closed device the handle is kept, and Open calls this again to attach it.
  if (!m_open) return 0;
  MCI_ANIM_WINDOW_PARMS p{};
  p.hWnd = window;
  DWORD flags = MCI_ANIM_WINDOW_HWND;
  if (CanStretch()) flags |= MCI_ANIM_WINDOW_ENABLE_STRETCH;
  DWORD err = Send(MCI_WINDOW, flags, &p);
  if (err) ReportError(err, "Set Play Window");
  return err;
}

RECT CAnimationDevice::GetSourceRect() {
  if (!m_open) return m_sourceRect;
  MCI_ANIM_RECT_PARMS p{};
  if (DWORD err = Send(MCI_WHERE, MCI_ANIM_WHERE_SOURCE, &p)) {
    ReportError(err, "Get Source Rect");
    return RECT{};
  }
  m_sourceRect = FromWhere(p.rc);
  return m_sourceRect;
}

DWORD CAnimationDevice::SetDisplayRect(const RECT& rect) {
  if (!m_open) {
    m_displayRect = rect;
    return 0;
  }
  // An empty rectangle means the picture's natural size, asked from the device.
  m_displayRect = IsEmpty(rect) ? GetSourceRect() : rect;
  MCI_ANIM_RECT_PARMS p{};
  PutRect(p, m_displayRect);
  DWORD err = Send(MCI_PUT, MCI_ANIM_RECT | MCI_ANIM_PUT_DESTINATION, &p);
  if (err) ReportError(err, "Set Display Rect");
  return err;
}

DWORD CAnimationDevice::Open(LPCSTR alias) {
  DWORD result;
  if (!BeginOpen(&result)) return result;
  if (m_fileName.empty()) {
    ReportError(MCIERR_MISSING_PARAMETER, "Open Animation");
    return MCIERR_MISSING_PARAMETER;
  }
  m_alias = alias ? alias : "";
  MCI_ANIM_OPEN_PARMS p{};
  p.lpstrDeviceType = MCI_TYPE_ID(m_deviceTypeId, m_deviceIndex);
  p.lpstrElementName = m_fileName.c_str();
  p.lpstrAlias = m_alias.c_str();
  p.dwStyle = m_windowStyle;
  p.hWndParent = m_parentWindow;
  DWORD flags = MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_ANIM_OPEN_WS;
  if (!m_alias.empty()) flags |= MCI_OPEN_ALIAS;
  if (m_parentWindow) flags |= MCI_ANIM_OPEN_PARENT;
  // The cast relies on the animation block starting with the same members as MCI_OPEN_PARMS.
  if (DWORD err = OpenDevice(flags, reinterpret_cast<MCI_OPEN_PARMS*>(&p), "Open Animation"))
    return err;
  if (CanStretch()) {
    MCI_ANIM_WINDOW_PARMS w{};
    if (DWORD err = Send(MCI_WINDOW, MCI_ANIM_WINDOW_ENABLE_STRETCH, &w)) {
      ReportError(err, "Open Animation");
      // The element is already open here, so a failed set-up step must close it before returning
      // the error.
      Close();
      return err;
    }
  }
  if (DWORD err = SetTimeFormat(MCI_FORMAT_FRAMES, "Open Animation")) return err;
  if (m_playWindow) {
    if (DWORD err = SetPlayWindow(m_playWindow)) {
      Close();
      return err;
    }
  }
  // Rate and start come before the conversions below, which use both. The start is read after the
  // time format is set, so it is in frames too.
  m_frameRate = int32_t(GetDevCaps(MCI_ANIM_GETDEVCAPS_NORMAL_RATE));
  m_start = GetStartPosition();
  m_from = ToDeviceUnits(m_from);
  m_position = m_from;
  // m_to held milliseconds until now, and 0 stands for the end of the media.
  m_to = m_to != 0 ? ToDeviceUnits(m_to) : GetMediaNativeLength();
  return 0;
}

CShowAnimationDevice::~CShowAnimationDevice() {
  Close();
}

// ---------------------------------------------------------------------------
// Video.

CVideoDevice::CVideoDevice() {
  m_mediaType = kMediaNone;
}

CVideoDevice::~CVideoDevice() {
  // Named in full because virtual dispatch in a destructor stops at this class in any case.
  CVideoDevice::Close();
}

void CVideoDevice::ResetState() {
  CMCIDevice::ResetState();
  m_frameRate = 0;
  m_displayRect = RECT{};
  m_sourceRect = RECT{};
}

int32_t CVideoDevice::ToDeviceUnits(int32_t ms) {
  if (!m_open) return ms;
  // Here the rate is in thousandths of a frame per second, hence the divisor of a million: 2000 ms
  // at 15000 is 30 frames. The animation device divides by 1000.
  return int32_t(uint32_t(int64_t(ms) * m_frameRate / 1000000 + m_start));
}

int32_t CVideoDevice::FromDeviceUnits(int32_t units) {
  if (!m_open) return units;
  uint32_t frames = uint32_t(units) - uint32_t(m_start);
  if (m_frameRate == 0) return int32_t(frames);
  return int32_t(uint32_t(uint64_t(frames) * 1000000u / uint32_t(m_frameRate)));
}

void CVideoDevice::SetVolume(int16_t percent) {
  m_volume = std::clamp<int16_t>(percent, 0, 100);
  // Full volume gives 65500, which still fits 16 bits.
  m_fadeLevel = uint16_t(m_volume * 655);
  if (!m_open || !m_volumeControl) return;
  MCI_DGV_SETAUDIO_PARMS p{};
  p.dwItem = MCI_DGV_SETAUDIO_VOLUME;
  // The device's scale runs to 1000, so 80 percent is sent as 800.
  p.dwValue = DWORD(m_volume) * 10;
  // A refusal turns volume control off, and later calls then store the level without sending it.
  if (Send(MCI_SETAUDIO, MCI_DGV_SETAUDIO_ITEM, &p)) m_volumeControl = 0;
}

DWORD CVideoDevice::Close() {
  if (m_open) {
    // Where asks the device just while it is open, so both stored rectangles are refreshed before
    // the base class closes it.
    GetDisplayRect();
    GetPlayWindowRect();
  }
  return CMCIDevice::Close();
}

DWORD CVideoDevice::Mute(BOOL on) {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "Mute");
    return MCIERR_DEVICE_NOT_READY;
  }
  // The flag is the state of the audio, not of the mute, so muting sends OFF.
  DWORD err = Send(MCI_SETAUDIO, on ? MCI_SET_OFF : MCI_SET_ON, nullptr);
  if (err) ReportError(err, "Mute");
  return err;
}

DWORD CVideoDevice::Cue() {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "Cue");
    return MCIERR_DEVICE_NOT_READY;
  }
  MCI_DGV_CUE_PARMS p{};
  // Prepares output at the start of the range, and MCI_WAIT holds the call until the device has
  // finished.
  p.dwTo = DWORD(m_from);
  DWORD err = Send(MCI_CUE, MCI_DGV_CUE_OUTPUT | MCI_TO | MCI_WAIT, &p);
  if (err) ReportError(err, "Cue");
  return err;
}

RECT CVideoDevice::Where(DWORD flags, RECT& stored, LPCSTR operation) {
  if (!m_open) return stored;
  MCI_DGV_RECT_PARMS p{};
  if (DWORD err = Send(MCI_WHERE, flags, &p)) {
    ReportError(err, operation);
    // On failure the caller gets an empty rectangle, but the stored one keeps its last good value.
    return RECT{};
  }
  stored = FromWhere(p.rc);
  return stored;
}

RECT CVideoDevice::GetDisplayRect() {
  return Where(MCI_DGV_WHERE_DESTINATION, m_displayRect, "Get Display Rect");
}

RECT CVideoDevice::GetSourceRect() {
  return Where(MCI_DGV_WHERE_SOURCE, m_sourceRect, "Get Source Rect");
}

RECT CVideoDevice::GetPlayWindowRect() {
  return Where(MCI_DGV_WHERE_WINDOW, m_windowRect, "Get Window Rect");
}

DWORD CVideoDevice::SetDisplayRect(const RECT& rect) {
  if (!m_open) {
    m_displayRect = rect;
    return 0;
  }
  m_displayRect = IsEmpty(rect) ? GetSourceRect() : rect;
  MCI_DGV_RECT_PARMS p{};
  PutRect(p, m_displayRect);
  DWORD err = Send(MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_DESTINATION, &p);
  if (err) ReportError(err, "Set Display Rect");
  return err;
}

int32_t CVideoDevice::GetNominalRate() {
  if (m_frameRate) return m_frameRate;
  if (!m_open) return 0;
  DWORD rate = 0;
  // A failed query is not remembered, so the next call asks again. A rate other than 0 is kept and
  // saves the query.
  if (!StatusItem(0, MCI_DGV_STATUS_FRAME_RATE, 0, &rate, "Get Nominal Rate")) return 0;
  m_frameRate = int32_t(rate);
  return m_frameRate;
}

// ---------------------------------------------------------------------------
// AVI.

CAVIDevice::CAVIDevice() {
  m_mediaType = kMediaAVI;
}

CAVIDevice::~CAVIDevice() {
  Close();
}

BOOL CAVIDevice::HasVolumeControl() {
  return WaveOutHasVolume(m_deviceIndex);
}

DWORD CAVIDevice::GetSystemVolume() {
  return ReadVolume(waveOutGetVolume);
}

void CAVIDevice::SetSystemVolume(DWORD volume) {
  WriteVolume(waveOutSetVolume, volume);
}

DWORD CAVIDevice::SetPlayWindow(HWND window, BOOL fit) {
  // The client area is taken even while the device is closed, and Open applies it later through
  // SetDisplayRect.
  if (fit && window) GetClientRect(window, &m_displayRect);
  m_playWindow = window;
  if (!m_open) return 0;
  MCI_DGV_WINDOW_PARMS p{};
  p.hWnd = window;
  if (DWORD err = Send(MCI_WINDOW, MCI_DGV_WINDOW_HWND, &p)) {
    ReportError(err, "Set Play Window");
    return err;
  }
  if (fit) return SetDisplayRect(m_displayRect);
  return 0;
}

void CAVIDevice::SetFullScreen(BOOL on) {
  // The by-two flag is set just together with full screen, so a doubled window leaves it clear and
  // is enlarged through its rectangle instead.
  if (on && m_doubleSize) {
    m_playFlags |= MCI_MCIAVI_PLAY_FULLSCREEN | MCI_MCIAVI_PLAY_FULLBY2;
  } else if (on) {
    m_playFlags = (m_playFlags | MCI_MCIAVI_PLAY_FULLSCREEN) & ~DWORD(MCI_MCIAVI_PLAY_FULLBY2);
  } else {
    m_playFlags &= ~DWORD(MCI_MCIAVI_PLAY_FULLSCREEN | MCI_MCIAVI_PLAY_FULLBY2);
  }
}

void CAVIDevice::SetZoom(BOOL doubleSize, BOOL keepRectangle) {
  m_doubleSize = int16_t(doubleSize ? 1 : 0);
  if (!IsFullScreen() && !keepRectangle) {
    RECT s = GetSourceRect();
    RECT d = GetDisplayRect();
    int k = m_doubleSize ? 2 : 1;
    // The top left stays put and the size is a multiple of the source: 64 x 48 at (10, 10) doubled
    // ends at (138, 106).
    SetDisplayRect(RECT{d.left, d.top, int16_t(d.left + k * (s.right - s.left)),
                        int16_t(d.top + k * (s.bottom - s.top))});
  }
  // Applied again with the same on or off state, so that the by-two flag follows the new
  // m_doubleSize.
  SetFullScreen(IsFullScreen());
}

DWORD CAVIDevice::Open(LPCSTR alias) {
  DWORD result;
  if (!BeginOpen(&result)) return result;
  if (m_fileName.empty()) {
    ReportError(MCIERR_MISSING_PARAMETER, "Open AVI");
    return MCIERR_MISSING_PARAMETER;
  }
  m_alias = alias ? alias : "";
  MCI_DGV_OPEN_PARMS p{};
  // The type is given by name, so MCI_OPEN_TYPE_ID is left out of the flags, unlike in the
  // animation's Open.
  p.lpstrDeviceType = "avivideo";
  p.lpstrElementName = m_fileName.c_str();
  p.lpstrAlias = m_alias.c_str();
  p.dwStyle = m_windowStyle;
  p.hWndParent = m_parentWindow;
  DWORD flags = MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_DGV_OPEN_WS;
  if (!m_alias.empty()) flags |= MCI_OPEN_ALIAS;
  if (m_parentWindow) flags |= MCI_DGV_OPEN_PARENT;
  if (DWORD err = OpenDevice(flags, reinterpret_cast<MCI_OPEN_PARMS*>(&p), "Open AVI")) return err;
  if (DWORD err = SetTimeFormat(MCI_FORMAT_FRAMES, "Open AVI")) return err;
  // Asks for seeks to the exact frame. The result is ignored, so a driver that refuses still
  // opens.
  Send(MCI_SET, MCI_DGV_SET_SEEK_EXACTLY | MCI_SET_ON, nullptr);
  if (m_playWindow) {
    // No fitting at this point, because the stored rectangle is sent once at the end of Open.
    if (DWORD err = SetPlayWindow(m_playWindow, FALSE)) {
      Close();
      return err;
    }
  }
  m_frameRate = GetNominalRate();
  m_start = GetStartPosition();
  m_from = ToDeviceUnits(m_from);
  m_position = m_from;
  m_to = m_to != 0 ? ToDeviceUnits(m_to) : GetMediaNativeLength();
  // If no rectangle was ever stored it is empty, and the video then gets its natural size.
  SetDisplayRect(m_displayRect);
  return 0;
}

CShowAVIDevice::~CShowAVIDevice() {
  // Closing here, rather than leaving it to the base destructor, means the attachment still exists
  // while the device shuts down.
  Close();
  m_attachment.reset();
}

}  // namespace showmedia
