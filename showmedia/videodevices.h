// The media objects that show pictures: animations (frames per second) and
// videos (frames per 1000 seconds), with their play windows and rectangles,
// and the show's own kinds of both.
#pragma once

#include <memory>

#include "showmedia/mcidevice.h"

namespace showmedia {

// The window style of a play window unless the show gives one.
constexpr DWORD kDefaultPlayWindowStyle = 0x00C40008u;

// Two time scales meet here: parameters named ms are milliseconds, those named frames are device
// units. ToDeviceUnits and FromDeviceUnits are the two directions between them, so convert before
// mixing values of the two kinds.
class CAnimationDevice : public CMCIDevice {
 public:
  CAnimationDevice();
  ~CAnimationDevice() override;
  void ResetState() override;
  // A fixed answer for animations, while CVideoDevice answers from a flag.
  BOOL HasVolumeControl() override { return FALSE; }
  DWORD Open(LPCSTR alias = nullptr) override;
  int32_t ToDeviceUnits(int32_t ms) override;
  int32_t FromDeviceUnits(int32_t units) override;

  // The animation's own virtual operations.
  virtual int32_t GetLengthUnits();
  virtual int32_t GetFrameTime();
  virtual void SetFromUnits(int32_t frames);
  virtual int32_t GetFromUnits();
  virtual void SetToUnits(int32_t frames);
  virtual int32_t GetToUnits();
  virtual void Seek(int32_t ms);
  virtual int32_t GetMediaPosition();

  DWORD SetPlayWindow(HWND window);
  BOOL CanStretch();
  RECT GetSourceRect();
  DWORD SetDisplayRect(const RECT& rect);

  // Stores the style and does nothing else; no window is touched here.
  void SetWindowStyle(DWORD style) { m_windowStyle = style; }
  void SetParentWindow(HWND parent) { m_parentWindow = parent; }
  int32_t GetFrameRate() const { return m_frameRate; }
  HWND GetPlayWindow() const { return m_playWindow; }
  // Gives a copy of the member without asking the device.
  RECT GetStoredDisplayRect() const { return m_displayRect; }

 protected:
  // Zero until it is set, so code that divides by the rate has to check it first.
  int32_t m_frameRate = 0;
  HWND m_playWindow = 0;
  DWORD m_windowStyle = kDefaultPlayWindowStyle;
  HWND m_parentWindow = 0;
  RECT m_displayRect{};
  RECT m_sourceRect{};
  RECT m_windowRect{};
};

// Open is pure here, so a class that can be created has to derive from this one and supply it.
class CVideoDevice : public CMCIDevice {
 public:
  CVideoDevice();
  ~CVideoDevice() override;
  void ResetState() override;
  void SetVolume(int16_t percent) override;
  BOOL HasVolumeControl() override { return m_volumeControl; }
  DWORD Open(LPCSTR alias = nullptr) override = 0;
  DWORD Close() override;
  DWORD Mute(BOOL on) override;
  DWORD Cue() override;
  // The system volume pair does nothing at this level: 0 is a placeholder and no sign of silence,
  // and a value set is dropped. CAVIDevice overrides both.
  DWORD GetSystemVolume() override { return 0; }
  void SetSystemVolume(DWORD) override {}
  // Video objects share this id unless a derived class overrides it, so the id cannot tell two of
  // them apart.
  UINT GetFadeTimerId() override { return 14; }
  int32_t ToDeviceUnits(int32_t ms) override;
  int32_t FromDeviceUnits(int32_t units) override;

  RECT GetDisplayRect();
  RECT GetSourceRect();
  RECT GetPlayWindowRect();
  DWORD SetDisplayRect(const RECT& rect);
  int32_t GetNominalRate();

  void SetWindowStyle(DWORD style) { m_windowStyle = style; }
  void SetParentWindow(HWND parent) { m_parentWindow = parent; }
  HWND GetPlayWindow() const { return m_playWindow; }
  RECT GetStoredDisplayRect() const { return m_displayRect; }

 protected:
  // An MCI_WHERE rectangle (left, top, width, height from the device).
  RECT Where(DWORD flags, RECT& stored, LPCSTR operation);

  // The scale keeps fractional rates in an integer: 29.97 frames per second is 29970.
  int32_t m_frameRate = 0;
  HWND m_playWindow = 0;
  RECT m_displayRect{};
  RECT m_sourceRect{};
  RECT m_windowRect{};
  DWORD m_windowStyle = kDefaultPlayWindowStyle;
  HWND m_parentWindow = 0;
};

class CAVIDevice : public CVideoDevice {
 public:
  CAVIDevice();
  ~CAVIDevice() override;
  // Goes straight to the CMCIDevice version and so passes over the override in CVideoDevice.
  void SetVolume(int16_t percent) override { CMCIDevice::SetVolume(percent); }
  BOOL HasVolumeControl() override;
  DWORD Open(LPCSTR alias = nullptr) override;
  DWORD GetSystemVolume() override;
  void SetSystemVolume(DWORD volume) override;

  DWORD SetPlayWindow(HWND window, BOOL fit);
  void SetFullScreen(BOOL on);
  // Full screen has no member of its own; it is one bit of the play flags, so overwriting the
  // flags as a whole changes this answer too.
  BOOL IsFullScreen() const { return (m_playFlags & MCI_MCIAVI_PLAY_FULLSCREEN) != 0; }
  void SetZoom(BOOL doubleSize, BOOL keepRectangle);

 protected:
  int16_t m_doubleSize = 0;
};

class CShowAnimationDevice : public CAnimationDevice {
 public:
  CShowAnimationDevice() = default;
  ~CShowAnimationDevice() override;

  int16_t m_started = 0;
  int16_t m_packageVolume = 0;
  int16_t m_showPlaying = 0;
  RECT m_itemRect{};
};

// What the show attaches to a video on a slide; the video object owns it.
class CMediaAttachment {
 public:
  virtual ~CMediaAttachment() = default;
};

class CShowAVIDevice : public CAVIDevice {
 public:
  CShowAVIDevice() = default;
  ~CShowAVIDevice() override;
  // Takes ownership. An attachment already held is destroyed by the assignment, and a null pointer
  // just drops it.
  void Attach(std::unique_ptr<CMediaAttachment> attachment) {
    m_attachment = std::move(attachment);
  }

  int16_t m_started = 0;
  int16_t m_packageVolume = 0;
  int16_t m_showPlaying = 0;

 private:
  // Destroyed after the destructor body has run but before the CAVIDevice part goes. The unique
  // pointer also makes the object impossible to copy.
  std::unique_ptr<CMediaAttachment> m_attachment;
};

}  // namespace showmedia
