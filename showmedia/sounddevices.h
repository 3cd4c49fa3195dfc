// The sound media objects: waveform audio, MIDI through the sequencer, and
// CD audio tracks.
#pragma once

#include "platform/classlib/dwordarray.h"
#include "showmedia/mcidevice.h"

namespace showmedia {

class CWaveDevice : public CMCIDevice {
 public:
  CWaveDevice();
  ~CWaveDevice() override;
  BOOL HasVolumeControl() override;
  DWORD Open(LPCSTR alias = nullptr) override;
  DWORD Cue() override;
  DWORD GetSystemVolume() override;
  void SetSystemVolume(DWORD volume) override;
  UINT GetFadeTimerId() override { return 12; }
};

class CMidiDevice : public CMCIDevice {
 public:
  CMidiDevice();
  ~CMidiDevice() override;
  void ResetState() override;
  BOOL HasVolumeControl() override;
  DWORD Open(LPCSTR alias = nullptr) override;
  DWORD Pause() override;
  DWORD Resume() override;
  DWORD OnMciNotify(UINT flags, DWORD deviceId) override;
  void ReportError(DWORD value, LPCSTR operation) override;
  DWORD GetSystemVolume() override;
  void SetSystemVolume(DWORD volume) override;
  UINT GetFadeTimerId() override { return 13; }

 private:
  int16_t m_pauseInProgress = 0;
};

class CCDAudioDevice : public CMCIDevice {
 public:
  CCDAudioDevice();
  ~CCDAudioDevice() override;
  // Its paused flag, which stays set only while the device is not playing.
  BOOL IsPaused() override;
  void ResetState() override;
  DWORD Open(LPCSTR alias = nullptr) override;
  DWORD Stop() override;
  DWORD Pause() override;
  DWORD Resume() override;
  DWORD OnMciNotify(UINT flags, DWORD deviceId) override;

  int16_t GetTrackCount() const { return m_trackCount; }
  // The start of track t (1-based) in device units.
  DWORD GetTrackStart(int track) const { return m_trackStarts.GetAt(track); }

 private:
  int16_t m_ignoreNotification = 0;
  int16_t m_paused = 0;
  int16_t m_trackCount = 0;
  CDWordArray m_trackStarts;
};

}  // namespace showmedia
