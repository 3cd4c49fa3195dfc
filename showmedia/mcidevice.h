// A media object: one MCI device driven for the show. The object keeps the
// play settings a property package hands it (file name, volume, repeat count,
// loop, start and end, fades), opens and closes its device, plays, pauses,
// resumes, cues, seeks and stops it, fades the device volume on a timer of its
// own, takes the device's completion notices on its hidden "MCI Device" window
// and passes them on to its owner window, and reports every MCI failure with
// the name of the operation that failed.
//
// Positions are milliseconds while the device is closed and device units while
// it is open (milliseconds for sound, frames for animation and video).
//
// Error values are 32-bit: an MCI error as mciSendCommand gave it; the
// object's own codes carry 0xFFFF in the high word (kErrNoMapper,
// kErrPlaybackFailed, kErrNoWindow); MCIERR_DEVICE_OPEN raised by the object
// carries the device id in the high word.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/wnd.h"
#include "win/mmsystem.h"
#include "win/windows.h"

namespace showmedia {

// The media type codes that property packages store.
enum MediaType : int16_t {
  kMediaNone = 0,
  kMediaMidi = 1,
  kMediaCDAudio = 2,
  kMediaWave = 3,
  kMediaAnimation = 4,
  kMediaAVI = 5,
};

constexpr DWORD kErrNoMapper = 0xFFFF0000u;
constexpr DWORD kErrPlaybackFailed = 0xFFFF0001u;
constexpr DWORD kErrNoWindow = 0xFFFF0002u;

// The fade timer's period.
constexpr UINT kFadeTimerPeriod = 55;

// Called after every reported failure with the error value and the user data.
typedef void (*MciFailureCallback)(DWORD error, DWORD userData);

// Whether the wave output device can set its volume (the wave and AVI objects).
BOOL WaveOutHasVolume(UINT device);

class CMCIDevice : public CWnd {
 public:
  CMCIDevice();
  ~CMCIDevice() override;

  // Virtual operations, in slot order.
  virtual BOOL IsPaused();
  virtual void SetVolume(int16_t percent);
  virtual void ResetState();
  virtual BOOL HasVolumeControl();
  virtual DWORD Open(LPCSTR alias = nullptr);
  virtual DWORD Close();
  virtual DWORD Stop();
  virtual DWORD StopWithFade();
  virtual DWORD Mute(BOOL on);
  virtual DWORD Pause();
  virtual DWORD Resume();
  virtual DWORD Cue();
  virtual DWORD OnMciNotify(UINT flags, DWORD deviceId);
  virtual DWORD OnFadeTimer();
  virtual void ReportError(DWORD value, LPCSTR operation);
  virtual DWORD GetSystemVolume();
  virtual void SetSystemVolume(DWORD volume);
  virtual UINT GetFadeTimerId();
  virtual int32_t ToDeviceUnits(int32_t ms);
  virtual int32_t FromDeviceUnits(int32_t units);

  // Settings (positions in milliseconds).
  void SetFileName(const std::string& name);
  std::string GetFileName() const { return m_fileName; }
  std::string GetAlias() const { return m_alias; }
  void SetFrom(int32_t ms);
  void SetTo(int32_t ms);
  void SetLoop(BOOL loop) { m_loop = int16_t(loop ? 1 : 0); }
  void SetRepeatCount(int16_t count);
  void SetFadeIn(int32_t ms) { m_fadeIn = ms; }
  void SetFadeOut(int32_t ms) { m_fadeOut = ms; }
  int16_t GetMediaType() const { return m_mediaType; }
  void SetErrorHandling(BOOL showErrors, MciFailureCallback callback, DWORD userData);
  void SetOwner(CWnd* owner) { m_owner = owner; }

  // Queries.
  UINT GetMode();
  BOOL IsPlaying();
  int32_t GetMediaPosition();
  int32_t GetStartPosition();
  int32_t GetMediaNativeLength();
  DWORD GetDevCaps(DWORD item);

  // Playing.
  DWORD Start();
  DWORD Play(int32_t from, BOOL inMilliseconds);
  DWORD PlayFromTo(int32_t from, int32_t to, BOOL inMilliseconds);
  void Seek(int32_t ms);

  // The hidden window that receives the device's notices.
  BOOL CreateDeviceWindow();

  // What the show and the tests read.
  int32_t GetFrom() const { return m_from; }
  int32_t GetTo() const { return m_to; }
  int16_t GetVolume() const { return m_volume; }
  int16_t GetRepeatCount() const { return m_repeatCount; }
  int16_t GetRepeatsLeft() const { return m_repeatsLeft; }
  BOOL IsOpen() const { return m_open; }
  MCIDEVICEID GetDeviceId() const { return m_deviceId; }
  UINT GetDeviceIndex() const { return m_deviceIndex; }
  DWORD GetPlayFlags() const { return m_playFlags; }
  BOOL IsFadingOutToStop() const { return m_fadingOutToStop; }
  UINT GetFadeTimer() const { return m_fadeTimer; }
  const std::string& GetErrorText() const { return m_errorText; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // mciSendCommand on the object's device.
  DWORD Send(UINT message, DWORD flags, void* params);
  // An MCI_STATUS item; false (after the report) when it failed.
  bool StatusItem(DWORD flags, DWORD item, DWORD track, DWORD* value, LPCSTR operation);
  // Steps 1 to 4 of every open: clears the error text, answers whether the
  // device is already open, makes the window. *result is what Open returns when
  // false comes back.
  bool BeginOpen(DWORD* result);
  // The MCI_OPEN of the object's type; reports with the operation name.
  DWORD OpenDevice(DWORD flags, MCI_OPEN_PARMS* params, LPCSTR operation);
  // The time format (step 8), closing on failure.
  DWORD SetTimeFormat(DWORD format, LPCSTR operation);
  // Steps 9 (volume), 10 (start) and 11 (positions).
  void FinishOpen();
  // The window handle as the callback of a parameter block.
  DWORD Callback() const { return DWORD(m_hWnd); }
  void KillFadeTimer();
  // Steps 5 to 7 of the wave and MIDI objects: MCI_OPEN of the file with the
  // type id and device index, and the alias.
  DWORD OpenElement(LPCSTR alias, LPCSTR operation);
  // The device volume through a volume library's calls on the device index,
  // only while open with volume control; failures reported.
  DWORD ReadVolume(UINT (*get)(UINT, LPDWORD));
  void WriteVolume(UINT (*set)(UINT, DWORD), DWORD volume);
  // The replay of the MIDI and CD objects' Resume.
  DWORD ReplayFromPosition(LPCSTR operation);

  // Fields, in the order of the object's data.
  DWORD m_windowMarker = 0;
  int32_t m_from = 0;
  int32_t m_to = 0;
  int32_t m_start = 0;
  int32_t m_currentEnd = 0;
  MCIDEVICEID m_deviceId = 0;
  UINT m_deviceTypeId = 0;
  UINT m_deviceIndex = 0;
  std::string m_fileName;
  std::string m_alias;
  int16_t m_loop = 0;
  int16_t m_repeatCount = 0;
  int16_t m_repeatsLeft = 0;
  int32_t m_fadeIn = 0;
  int32_t m_fadeOut = 0;
  int32_t m_fadeEnd = 0;
  int16_t m_volume = -1;
  int16_t m_volumeControl = 0;
  int16_t m_mediaType = kMediaNone;
  int16_t m_open = 0;
  int16_t m_playing = 0;
  DWORD m_playFlags = MCI_NOTIFY;
  int16_t m_fadingOutToStop = 0;
  int16_t m_segment = 0;
  int32_t m_position = 0;
  int32_t m_length = 0;
  DWORD m_savedVolume = 0;
  uint16_t m_fadeLevel = 0;
  UINT m_fadeTimer = 0;
  int16_t m_showErrors = 1;
  MciFailureCallback m_failureCallback = nullptr;
  DWORD m_failureData = 0;
  int16_t m_ignoreNextNotification = 0;
  std::string m_errorText;
  int16_t m_notificationReceived = 0;
  CWnd* m_owner = nullptr;
};

}  // namespace showmedia
