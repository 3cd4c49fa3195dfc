/*
 * Opens and drives wave audio, MIDI and CD audio through the Windows Media Control Interface, as
 * subclasses of CMCIDevice that set their device and media type on construction. Each Open goes
 * through BeginOpen, the device itself, the time format in milliseconds and FinishOpen, in that
 * order, with further checks in between for MIDI and CD. Those two resume by replaying from the
 * position, and each keeps a flag so that the notification following a pause is not taken for the
 * end of the sound.
 */
#include "showmedia/sounddevices.h"

namespace showmedia {

// ---------------------------------------------------------------------------
// Waveform audio.

CWaveDevice::CWaveDevice() {
  m_deviceTypeId = MCI_DEVTYPE_WAVEFORM_AUDIO;
  m_mediaType = kMediaWave;
}

CWaveDevice::~CWaveDevice() {
  Close();
}

BOOL CWaveDevice::HasVolumeControl() {
  return WaveOutHasVolume(m_deviceIndex);
}

DWORD CWaveDevice::GetSystemVolume() {
  return ReadVolume(waveOutGetVolume);
}

void CWaveDevice::SetSystemVolume(DWORD volume) {
  WriteVolume(waveOutSetVolume, volume);
}

DWORD CWaveDevice::Open(LPCSTR alias) {
  DWORD result;
  if (!BeginOpen(&result)) return result;
  if (DWORD err = OpenElement(alias, "Open Wave")) return err;
  if (DWORD err = SetTimeFormat(MCI_FORMAT_MILLISECONDS, "Open Wave")) return err;
  FinishOpen();
  return 0;
}

DWORD CWaveDevice::Cue() {
  if (!m_open) {
    ReportError(MCIERR_DEVICE_NOT_READY, "Cue");
    return MCIERR_DEVICE_NOT_READY;
  }
  // MCI_WAIT holds the call until the command is done, so a failure is known and reported here.
  DWORD err = Send(MCI_CUE, MCI_WAIT, nullptr);
  if (err) ReportError(err, "Cue");
  return err;
}

// ---------------------------------------------------------------------------
// MIDI.

CMidiDevice::CMidiDevice() {
  m_deviceTypeId = MCI_DEVTYPE_SEQUENCER;
  m_mediaType = kMediaMidi;
}

CMidiDevice::~CMidiDevice() {
  // Closed while the object is still a CMidiDevice: once the base destructor runs, virtual calls
  // no longer reach the overrides of this class.
  Close();
}

void CMidiDevice::ResetState() {
  CMCIDevice::ResetState();
  m_pauseInProgress = 0;
}

BOOL CMidiDevice::HasVolumeControl() {
  MIDIOUTCAPS caps{};
  // A return other than zero is an error code, and the device then counts as having no volume
  // control.
  if (midiOutGetDevCaps(m_deviceIndex, &caps, sizeof caps)) return FALSE;
  return (caps.dwSupport & MIDICAPS_VOLUME) != 0;
}

DWORD CMidiDevice::GetSystemVolume() {
  return ReadVolume(midiOutGetVolume);
}

void CMidiDevice::SetSystemVolume(DWORD volume) {
  WriteVolume(midiOutSetVolume, volume);
}

DWORD CMidiDevice::Open(LPCSTR alias) {
  DWORD result;
  if (!BeginOpen(&result)) return result;
  if (DWORD err = OpenElement(alias, "Open Midi")) return err;
  MCI_STATUS_PARMS s{};
  s.dwItem = MCI_SEQ_STATUS_PORT;
  if (DWORD err = Send(MCI_STATUS, MCI_STATUS_ITEM, &s)) {
    ReportError(err, "Open Midi");
    Close();
    return err;
  }
  // Only a sequencer set to the MIDI mapper is accepted. The device is already open at this point,
  // so the error exits here and above close it first.
  if (s.dwReturn != MCI_SEQ_MAPPER) {
    ReportError(kErrNoMapper, "Open Midi");
    Close();
    return kErrNoMapper;
  }
  if (DWORD err = SetTimeFormat(MCI_FORMAT_MILLISECONDS, "Open Midi")) return err;
  FinishOpen();
  return 0;
}

DWORD CMidiDevice::Pause() {
  // Without this test, a pause while nothing plays would leave the flag set, and the next real
  // notification would be dropped.
  if (!IsPlaying()) return 0;
  m_pauseInProgress = 1;
  return CMCIDevice::Pause();
}

DWORD CMidiDevice::Resume() {
  return ReplayFromPosition("Resume");
}

DWORD CMidiDevice::OnMciNotify(UINT flags, DWORD deviceId) {
  if (m_pauseInProgress) {
    m_pauseInProgress = 0;
    return 0;
  }
  // A play that was broken off is handed on as one that came to its end.
  if (flags == MCI_NOTIFY_ABORTED) flags = MCI_NOTIFY_SUCCESSFUL;
  DWORD r = CMCIDevice::OnMciNotify(flags, deviceId);
  m_pauseInProgress = 0;
  return r;
}

void CMidiDevice::ReportError(DWORD value, LPCSTR operation) {
  if (LOWORD(value) == 0) {
    m_errorText = "The Midi Mapper is not installed.";
    if (m_showErrors) {
      if (operation) OutputDebugString(operation);
      MessageBox(0, m_errorText.c_str(), nullptr, MB_ICONEXCLAMATION);
    }
  }
  CMCIDevice::ReportError(value, operation);
}

// ---------------------------------------------------------------------------
// CD audio.

CCDAudioDevice::CCDAudioDevice() {
  m_deviceTypeId = MCI_DEVTYPE_CD_AUDIO;
  m_mediaType = kMediaCDAudio;
  m_fileName = "CD Audio";
}

CCDAudioDevice::~CCDAudioDevice() {
  Close();
}

BOOL CCDAudioDevice::IsPaused() {
  // The flag is brought up to date on being asked: a device found playing is no longer paused.
  if (m_paused && IsPlaying()) m_paused = 0;
  return m_paused;
}

void CCDAudioDevice::ResetState() {
  CMCIDevice::ResetState();
  m_ignoreNotification = 0;
  m_paused = 0;
  m_trackCount = 0;
}

DWORD CCDAudioDevice::Open(LPCSTR alias) {
  DWORD result;
  if (!BeginOpen(&result)) return result;
  UINT count = auxGetNumDevs();
  // The first auxiliary device of CD technology gives the index; when none is found, the index
  // keeps its value.
  for (UINT i = 0; i < count; ++i) {
    AUXCAPS caps{};
    if (auxGetDevCaps(i, &caps, sizeof caps) == 0 && caps.wTechnology == AUXCAPS_CDAUDIO) {
      m_deviceIndex = i;
      break;
    }
  }
  m_alias = alias ? alias : "";
  MCI_OPEN_PARMS p{};
  p.lpstrDeviceType = MCI_TYPE_ID(m_deviceTypeId, m_deviceIndex);
  p.lpstrAlias = m_alias.c_str();
  DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID;
  if (!m_alias.empty()) flags |= MCI_OPEN_ALIAS;
  if (DWORD err = OpenDevice(flags, &p, "Open CD")) return err;
  if (DWORD err = SetTimeFormat(MCI_FORMAT_MILLISECONDS, "Open CD")) return err;
  MCI_STATUS_PARMS s{};
  s.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
  if (DWORD err = Send(MCI_STATUS, MCI_STATUS_ITEM, &s)) {
    ReportError(err, "Open CD");
    Close();
    return err;
  }
  m_trackCount = int16_t(s.dwReturn);
  // Tracks count from 1, so the array has one element more than there are tracks: 12 tracks take
  // 13 elements. The positions come in milliseconds because the time format was set before they
  // are asked for.
  m_trackStarts.SetSize(m_trackCount + 1);
  for (int t = 1; t <= m_trackCount; ++t) {
    MCI_STATUS_PARMS ts{};
    ts.dwItem = MCI_STATUS_POSITION;
    ts.dwTrack = DWORD(t);
    if (DWORD err = Send(MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, &ts)) {
      ReportError(err, "Open CD");
      Close();
      return err;
    }
    m_trackStarts.SetAt(t, ts.dwReturn);
  }
  FinishOpen();
  return 0;
}

DWORD CCDAudioDevice::Stop() {
  m_paused = 0;
  return CMCIDevice::Stop();
}

DWORD CCDAudioDevice::Pause() {
  if (!IsPlaying()) return 0;
  m_ignoreNotification = 1;
  m_paused = 1;
  return CMCIDevice::Pause();
}

DWORD CCDAudioDevice::Resume() {
  // IsPaused is asked, not the flag itself, so that a device already playing is not started again.
  if (!IsPaused()) return 0;
  DWORD err = ReplayFromPosition("CD Resume");
  m_paused = 0;
  return err;
}

DWORD CCDAudioDevice::OnMciNotify(UINT flags, DWORD deviceId) {
  // The notification after a pause is dropped and m_paused stays set; one that is let through
  // clears both flags.
  if (m_ignoreNotification) {
    m_ignoreNotification = 0;
    return 0;
  }
  if (flags == MCI_NOTIFY_ABORTED) flags = MCI_NOTIFY_SUCCESSFUL;
  DWORD r = CMCIDevice::OnMciNotify(flags, deviceId);
  m_ignoreNotification = 0;
  m_paused = 0;
  return r;
}

}  // namespace showmedia
