// The sorter ribbon's Media... button: the Slide Media dialog gives the marked slides their
// sound, background sound and video in one undo step, and the drawing keeps them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/tests/modallook.h"
#include "app/tests/modalsteps.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "nativefile/drawingfile.h"
#include "platform/media.h"
#include "showmedia/mcidevice.h"
#include "sorterfixture.h"
#include "ui/showmedia/mediadialog.h"
#include "ui/showmedia/showview.h"

namespace showmedia {
namespace {

// Drives the sorter's dialogs through the messages a user's actions would send. Each test keeps a
// CModalSteps alive while it presses a sorter button, because the dialog is modal and the step has
// to act while Press has not yet returned.
class SlideMediaTest : public SlideSorterTest {
 protected:
  // CB_SETCURSEL does not notify the parent by itself, so the CBN_SELCHANGE is sent by hand;
  // without it the dialog would not learn of the choice and would not enable the fields that
  // belong to it. The message is packed the 16-bit way: the id in wParam, the window in the low
  // word of lParam and the code in the high word.
  static void Choose(HWND d, uint16_t combo, int index) {
    SendDlgItemMessage(d, combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(d, WM_COMMAND, combo, MAKELPARAM(GetDlgItem(d, combo), CBN_SELCHANGE));
  }
  static void Button(HWND d, uint16_t id) {
    SendMessage(d, WM_COMMAND, id, MAKELPARAM(GetDlgItem(d, id), BN_CLICKED));
  }
  static std::string Text(HWND d, uint16_t id) {
    char text[260] = {};
    GetDlgItemText(d, id, text, sizeof text);
    return text;
  }
  // Media... with the steps for the dialog; true when they all ran.
  bool RunMedia(std::vector<std::function<void(HWND)>> dialogSteps) {
    // The steps wait in a shared queue. If no dialog opens they stay there and the result is
    // false; a test that expects this has to clear the queue itself.
    app::test::Steps().steps = std::move(dialogSteps);
    Press(SORTER_MEDIA);
    return app::test::Steps().steps.empty();
  }
};

// Checks one page, by its index from 0, against the values the first test types into the dialog;
// change the two together. With plays false all three media must be absent.
void ExpectPlays(const CShowSlideList& list, int16_t page, bool plays) {
  SCOPED_TRACE(page);
  const CShowSlide& slide = *list.PageSlide(page);
  const SlideMediaSettings s = ReadSlideMedia(slide);
  if (!plays) {
    EXPECT_EQ(s.sound.type, kMediaNone);
    EXPECT_EQ(s.background.type, kMediaNone);
    EXPECT_EQ(s.videoType, kMediaNone);
    return;
  }
  EXPECT_EQ(s.sound.type, kMediaWave);
  EXPECT_EQ(s.sound.file, "C:\\SOUNDS\\BELL.WAV");
  EXPECT_EQ(s.sound.volume, 80);
  // The ticked After box arrives as setting 1. For the background sound the same field holds the
  // number of pages, 2.
  EXPECT_EQ(s.sound.setting, 1);
  EXPECT_FALSE(s.sound.loop);
  EXPECT_EQ(s.background.type, kMediaMidi);
  EXPECT_EQ(s.background.file, "C:\\SOUNDS\\TUNE.MID");
  EXPECT_EQ(s.background.setting, 2);
  EXPECT_TRUE(s.background.loop);
  EXPECT_EQ(s.videoType, kMediaAVI);
  EXPECT_EQ(s.videoFile, "C:\\CLIPS\\RUN.AVI");
  EXPECT_TRUE(s.fullScreen);
}

TEST_F(SlideMediaTest, TheMarkedSlidesGetTheirMediaInOneUndoStepAndTheDrawingKeepsThem) {
  app::test::CModalSteps steps(frame);
  Click(1);
  // MK_CONTROL adds page 3 to the marking instead of replacing page 1, so the dialog works on
  // both.
  Click(3, MK_CONTROL);
  std::string caption;
  // Each flag starts as the opposite of what is expected, so a dialog that never opened cannot
  // pass.
  bool fileOn = false, trackOn = true, pagesOn = true, usable = false;
  const int16_t before = History()->Steps();
  ASSERT_TRUE(RunMedia({[&](HWND d) {
    // The frame is disabled under the dialog; the dialog itself takes the mouse.
    usable = IsWindowEnabled(d) && !IsWindowEnabled(frame);
    char text[32] = {};
    GetWindowText(d, text, sizeof text);
    caption = text;
    // Read before a background type is chosen, while the pages field must still be disabled.
    pagesOn = IsWindowEnabled(GetDlgItem(d, MEDIA_BACK_PAGES));
    Choose(d, MEDIA_SOUND_TYPE, 1);  // Wave
    // The choice of Wave must enable the file field and leave the track field disabled, since a
    // track has a meaning only for a CD.
    fileOn = IsWindowEnabled(GetDlgItem(d, MEDIA_SOUND_FILE));
    trackOn = IsWindowEnabled(GetDlgItem(d, MEDIA_SOUND_TRACK));
    SetDlgItemText(d, MEDIA_SOUND_FILE, "C:\\SOUNDS\\BELL.WAV");
    SetDlgItemText(d, MEDIA_SOUND_VOLUME, "80");
    CheckDlgButton(d, MEDIA_SOUND_AFTER, 1);
    Choose(d, MEDIA_BACK_TYPE, 2);  // MIDI
    SetDlgItemText(d, MEDIA_BACK_FILE, "C:\\SOUNDS\\TUNE.MID");
    SetDlgItemText(d, MEDIA_BACK_PAGES, "2");
    CheckDlgButton(d, MEDIA_BACK_LOOP, 1);
    Choose(d, MEDIA_VIDEO_TYPE, 1);  // Video
    SetDlgItemText(d, MEDIA_VIDEO_FILE, "C:\\CLIPS\\RUN.AVI");
    CheckDlgButton(d, MEDIA_VIDEO_FULL, 1);
    Button(d, IDOK);
  }}));
  EXPECT_EQ(caption, "Slide Media");
  EXPECT_TRUE(usable);
  EXPECT_FALSE(pagesOn);
  EXPECT_TRUE(fileOn);
  EXPECT_FALSE(trackOn);
  for (int16_t page = 0; page < 6; ++page) ExpectPlays(show->slides, page, page == 1 || page == 3);
  // The background sound of slide 2 plays over slides 2 and 3.
  EXPECT_EQ(RunPosition(show->slides, *show->slides.PageSlide(1)), 2);
  // The sign tells the two apart: positive on the slide where the sound starts, negative on one it
  // carries on into. After Undo, below, the same slide gives 0.
  EXPECT_EQ(RunPosition(show->slides, *show->slides.PageSlide(2)), -3);
  // Two slides with three media each were changed, yet one Undo must take it all back.
  EXPECT_EQ(History()->Steps(), before + 1);

  // Saved and read back, the pages hold them.
  std::filesystem::create_directories(testkit::DriveC("TEMP"));
  ASSERT_TRUE(nativefile::WriteDrawingFileAs(*view->position.drawing, "C:\\TEMP\\MEDIA.IK4", 0));
  document::CDrawing back;
  // The read call is given no path, so the name set on the drawing has to come first.
  back.SetFileName("C:\\TEMP\\MEDIA.IK4");
  ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back));
  CShowSlideList read;
  ASSERT_TRUE(BuildShowSlides(read, *document::FindPageList(back, document::PAGELIST_PAGES), 0));
  // The slide list is built anew from the pages read, so nothing of the list in memory can make
  // the check pass.
  SetRunEnds(read);
  for (int16_t page = 0; page < 6; ++page) ExpectPlays(read, page, page == 1 || page == 3);

  ASSERT_TRUE(History()->Undo());
  for (int16_t page = 0; page < 6; ++page) ExpectPlays(show->slides, page, false);
  EXPECT_EQ(RunPosition(show->slides, *show->slides.PageSlide(2)), 0);
  ASSERT_TRUE(History()->Redo());
  for (int16_t page = 0; page < 6; ++page) ExpectPlays(show->slides, page, page == 1 || page == 3);
}

TEST_F(SlideMediaTest, ItShowsWhatTheSlidePlaysAndRefusesWhatCannotPlay) {
  app::test::CModalSteps steps(frame);
  SlideMediaSettings has;
  has.sound.type = kMediaMidi;
  has.sound.file = "C:\\SOUNDS\\TUNE.MID";
  has.sound.volume = 40;
  // The slide gets its sound without the dialog. The undo count is taken after this, so the later
  // check covers only what the dialog does.
  ASSERT_EQ(ApplySlideMedia(*show, 2, has), 1);
  Click(2);
  // The folder is not made by this test, so there is no disc to find a track on.
  platform::SetCdAudioFolder(testkit::Home() + "/nodisc");
  LRESULT type = -1;
  std::string file, volume;
  bool stillOpen = false, stillOpenOnTrack = false;
  const int16_t before = History()->Steps();
  ASSERT_TRUE(RunMedia({[&](HWND d) {
    type = SendDlgItemMessage(d, MEDIA_SOUND_TYPE, CB_GETCURSEL, 0, 0);
    file = Text(d, MEDIA_SOUND_FILE);
    volume = Text(d, MEDIA_SOUND_VOLUME);
    // A volume past 100 is refused with a message, and the dialog stays.
    SetDlgItemText(d, MEDIA_SOUND_VOLUME, "250");
    Button(d, IDOK);
    stillOpen = IsWindow(d) && IsWindowVisible(d);
    // No audio CD is in the drive: its track is refused.
    SetDlgItemText(d, MEDIA_SOUND_VOLUME, "");
    Choose(d, MEDIA_SOUND_TYPE, 3);
    SetDlgItemText(d, MEDIA_SOUND_TRACK, "2");
    Button(d, IDOK);
    stillOpenOnTrack = IsWindow(d) && IsWindowVisible(d);
    Button(d, IDCANCEL);
  }}));
  EXPECT_EQ(type, 2);  // MIDI
  EXPECT_EQ(file, "C:\\SOUNDS\\TUNE.MID");
  EXPECT_EQ(volume, "40");
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(stillOpenOnTrack);
  // One message for each refused OK, in the order of the two attempts.
  ASSERT_EQ(steps.Messages().size(), 2u);
  EXPECT_NE(steps.Messages()[0].find("0 to 100"), std::string::npos) << steps.Messages()[0];
  EXPECT_EQ(steps.Messages()[1], "No audio CD has a track 2.");
  platform::SetCdAudioFolder("");
  // Cancel leaves the slide as it was.
  EXPECT_EQ(History()->Steps(), before);
  const SlideMediaSettings now = ReadSlideMedia(*show->slides.PageSlide(2));
  EXPECT_EQ(now.sound.type, kMediaMidi);
  EXPECT_EQ(now.sound.volume, 40);
}

TEST_F(SlideMediaTest, ACdTrackIsKeptAsItsSpanOfTheDiscAndShownAsItsTrack) {
  // A disc of three tracks of 1.2, 0.8 and 1 seconds.
  const std::string disc = testkit::Home() + "/slidecd";
  std::filesystem::create_directories(disc);
  const char* lengths[] = {"1.2", "0.8", "1"};
  // Makes 01.wav to 03.wav, one file a track, each a 300 Hz tone of the given length in seconds.
  for (int t = 0; t < 3; ++t) {
    std::string out;
    ASSERT_EQ(testkit::RunTool({"sox", "-n", "-r", "8000", "-c", "1", "-b", "16",
                                disc + "/0" + std::to_string(t + 1) + ".wav", "synth", lengths[t],
                                "sine", "300"},
                               out),
              0)
        << out;
  }
  platform::SetCdAudioFolder(disc);
  app::test::CModalSteps steps(frame);
  struct Case {
    const char* track;
    // Milliseconds from the start of the disc. Track 2 begins after the 1.2 seconds of track 1 and
    // ends 0.8 seconds later, so it is 1200 to 2000. Track 3 begins at 2000, and as the last one
    // it has 0 for its end instead of 3000.
    int32_t start, end;
  } cases[] = {{"2", 1200, 2000}, {"3", 2000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    // Both passes use slide 4, so the second also shows that track 3 replaces the track 2 kept
    // before.
    Click(4);
    ASSERT_TRUE(RunMedia({[&](HWND d) {
      Choose(d, MEDIA_SOUND_TYPE, 3);  // CD Audio
      SetDlgItemText(d, MEDIA_SOUND_TRACK, c.track);
      Button(d, IDOK);
    }}));
    const SlideMediaSettings s = ReadSlideMedia(*show->slides.PageSlide(4));
    EXPECT_EQ(s.sound.type, kMediaCDAudio);
    EXPECT_EQ(s.sound.start, c.start);
    EXPECT_EQ(s.sound.end, c.end);
    std::string shown;
    // The dialog is opened again to see that the kept times are turned back into the track number.
    ASSERT_TRUE(RunMedia({[&](HWND d) { shown = Text(d, MEDIA_SOUND_TRACK); }}));
    EXPECT_EQ(shown, c.track);
  }
  EXPECT_TRUE(steps.Messages().empty());
  platform::SetCdAudioFolder("");
  platform::ResetMediaForTests();
}

TEST_F(SlideMediaTest, ARunOfTheShowPlaysTheSlidesWaveSoundThroughTheCaptureOutput) {
  // A half-second tone on the first slide; the show run from the sorter plays it, and the
  // capture output writes what was played.
  const std::string folder = testkit::DriveC("SOUNDS");
  std::filesystem::create_directories(folder);
  std::string out;
  ASSERT_EQ(testkit::RunTool({"sox", "-n", "-r", "11025", "-c", "1", "-b", "16",
                              folder + "/BELL.WAV", "synth", "0.5", "sine", "440"},
                             out),
            0)
      << out;
  const std::string capture = testkit::Home() + "/slidesound.wav";
  // A capture left by an earlier run would otherwise be measured in place of this one.
  std::remove(capture.c_str());
  app::test::CModalSteps steps(frame);
  Click(0);
  ASSERT_TRUE(RunMedia({[&](HWND d) {
    Choose(d, MEDIA_SOUND_TYPE, 1);
    SetDlgItemText(d, MEDIA_SOUND_FILE, "C:\\SOUNDS\\BELL.WAV");
    Button(d, IDOK);
  }}));
  ASSERT_EQ(show->slides.PageSlide(0)->foreground.GetDeviceType(), kMediaWave);

  platform::SetSoundSink(platform::SoundSink::Capture, capture);
  bool played = false, ended = false;
  // The first function is asked repeatedly and returns no window until the moment to act has come;
  // the second then gets that window. This is needed because Press does not return before the show
  // has ended.
  app::CModalLook look(
      [&] {
        CShowView* v = CShowView::Current();
        if (!v || !v->LoadedSlide()) return HWND(0);
        // The media are idle both before the sound starts and after it ends. The flag remembers
        // that they were once busy, so only the second idle counts as the end.
        if (!v->MediaIdle()) played = true;
        // Once the sound has played out.
        return played && v->MediaIdle() ? v->GetSafeHwnd() : HWND(0);
      },
      [&](HWND window) {
        ended = true;
        PostMessage(window, WM_CLOSE, 0, 0);
      });
  Press(SORTER_RUN);
  // The sink is changed before the capture is measured below, so the file is no longer the output
  // when the tools read it.
  platform::SetSoundSink(platform::SoundSink::Null);
  platform::ResetMediaForTests();
  EXPECT_TRUE(played);
  EXPECT_TRUE(ended);
  EXPECT_EQ(CShowView::Current(), nullptr);
  std::string seconds;
  ASSERT_EQ(testkit::RunTool({"soxi", "-D", capture}, seconds), 0) << seconds;
  // The tone lasts half a second, and from 0.4 to 0.6 seconds is accepted.
  EXPECT_NEAR(std::atof(seconds.c_str()), 0.5, 0.1) << seconds;
  std::string stats;
  testkit::RunTool({"sox", capture, "-n", "stat"}, stats);
  const size_t at = stats.find("Maximum amplitude:");
  ASSERT_NE(at, std::string::npos) << stats;
  // The label is 18 characters long, so the number follows it, and atof skips the blanks between.
  // A silent capture of the right length would fail here.
  EXPECT_GT(std::atof(stats.c_str() + at + 18), 0.5) << stats;
}

// Two boxes on page 2, without links.
class SymbolLinkTest : public SlideMediaTest {
 protected:
  void SetUp() override {
    SlideMediaTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // code below would use a show that may not be there.
    if (HasFatalFailure()) return;
    document::CPage* page = show->slides.PageSlide(1)->page;
    for (int i = 0; i < 2; ++i) {
      // The boxes lie side by side with a gap: x from 10000 to 60000 and from 70000 to 120000,
      // both with y from 10000 to 60000.
      auto* box = new document::CGroupSymbol(
          new document::CRectShape({10000 + 60000 * i, 10000, 60000 + 60000 * i, 60000}));
      ASSERT_NE(page->LayerAt(0)->Symbols().InsertSharedInList(nullptr, box), nullptr);
    }
    // The boxes were put straight into the page's layer, so the slide made from that page has to
    // be brought up to date.
    RefreshShowSlide(show->slides, 1, -1);
  }
  // Looks the box up anew at each call, so it can be used again after Undo and Redo. The index is
  // 0 or 1, in the order of insertion, and the result is used without a check.
  const document::CSymbol& Box(int i) const {
    return *show->slides.PageSlide(1)->page->LayerAt(0)->Symbols().FindIndex(uint32_t(i))->data;
  }
  bool RunLinks(std::vector<std::function<void(HWND)>> dialogSteps) {
    app::test::Steps().steps = std::move(dialogSteps);
    Press(SORTER_LINKS);
    return app::test::Steps().steps.empty();
  }
  // As with the combo boxes, LB_SETCURSEL sends no notification, so LBN_SELCHANGE is sent by hand
  // to make the dialog turn to the other symbol.
  static void Pick(HWND d, int symbol) {
    SendDlgItemMessage(d, LINK_SYMBOLS, LB_SETCURSEL, WPARAM(symbol), 0);
    SendMessage(d, WM_COMMAND, LINK_SYMBOLS,
                MAKELPARAM(GetDlgItem(d, LINK_SYMBOLS), LBN_SELCHANGE));
  }
};

TEST_F(SymbolLinkTest, TheSlidesSymbolsGetTheirLinksInOneUndoStepAndTheShowFindsThem) {
  app::test::CModalSteps steps(frame);
  Click(1);
  LRESULT listed = 0;
  std::string first;
  bool refused = false;
  const int16_t before = History()->Steps();
  ASSERT_TRUE(RunLinks({[&](HWND d) {
    listed = SendDlgItemMessage(d, LINK_SYMBOLS, LB_GETCOUNT, 0, 0);
    char text[64] = {};
    SendDlgItemMessage(d, LINK_SYMBOLS, LB_GETTEXT, 0, LPARAM(text));
    first = text;
    // The second box goes to page 4; a page past the last is refused first.
    Pick(d, 1);
    Choose(d, LINK_ACTION, 1);
    // The show has six pages, so 9 is refused and the dialog must stay open for the correction.
    SetDlgItemText(d, LINK_TARGET, "9");
    Button(d, IDOK);
    refused = IsWindow(d) && IsWindowVisible(d);
    SetDlgItemText(d, LINK_TARGET, "4");
    // The first plays a video.
    Pick(d, 0);
    Choose(d, LINK_ACTION, 3);
    SetDlgItemText(d, LINK_TARGET, "C:\\CLIPS\\RUN.AVI");
    Button(d, IDOK);
  }}));
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(first, "Symbol 1");
  EXPECT_TRUE(refused);
  ASSERT_EQ(steps.Messages().size(), 1u);
  EXPECT_EQ(steps.Messages()[0], "The page is a number from 1 to 6.");
  EXPECT_EQ(History()->Steps(), before + 1);

  const SymbolLink media = ReadSymbolLink(Box(0), *show->links);
  EXPECT_EQ(media.kind, CHyperlinkRec::kindMedia);
  EXPECT_EQ(media.target, "C:\\CLIPS\\RUN.AVI");
  // CMCIProps takes a list it could change, hence the cast; the test only reads from it.
  EXPECT_EQ(CMCIProps(const_cast<document::PropertyList*>(&Box(0).Props())).GetDeviceType(),
            kMediaAVI);
  CHyperlinkProps page;
  (void)page.LoadFromPropertyList(const_cast<document::PropertyList*>(&Box(1).Props()));
  EXPECT_EQ(page.GetLinkKind(*show->links), CHyperlinkRec::kindGoTo);
  // Pages are typed counting from 1 and kept counting from 0, so the 4 entered above is 3 here and
  // in the text after Redo.
  EXPECT_EQ(page.GetTargetNumber(*show->links), 3);
  // The slide's hotspots are both boxes now.
  EXPECT_EQ(show->slides.PageSlide(1)->hyperlinkSymbols.size(), 2u);

  ASSERT_TRUE(History()->Undo());
  EXPECT_EQ(ReadSymbolLink(Box(0), *show->links).kind, 0);
  EXPECT_EQ(ReadSymbolLink(Box(1), *show->links).kind, 0);
  EXPECT_TRUE(show->slides.PageSlide(1)->hyperlinkSymbols.empty());
  ASSERT_TRUE(History()->Redo());
  EXPECT_EQ(ReadSymbolLink(Box(1), *show->links).target, "3");
  EXPECT_EQ(show->slides.PageSlide(1)->hyperlinkSymbols.size(), 2u);
}

TEST_F(SymbolLinkTest, ASlideWithoutSymbolsSaysSoAndOpensNoDialog) {
  app::test::CModalSteps steps(frame);
  Click(3);
  bool opened = false;
  EXPECT_FALSE(RunLinks({[&](HWND) { opened = true; }}));
  EXPECT_FALSE(opened);
  // The step was never used, as no dialog opened. It is taken out so that it cannot run in a later
  // dialog.
  app::test::Steps().steps.clear();
  ASSERT_EQ(steps.Messages().size(), 1u);
  EXPECT_EQ(steps.Messages()[0], "The marked slide has no symbols to give a link to.");
}

TEST_F(SlideMediaTest, WithoutAMarkedSlideTheCommandOpensNothing) {
  app::test::CModalSteps steps(frame);
  // Takes away every mark, so the command has no slide to work on.
  show->slides.MarkAll(0);
  bool opened = false;
  EXPECT_FALSE(RunMedia({[&](HWND) { opened = true; }}));
  EXPECT_FALSE(opened);
  app::test::Steps().steps.clear();
}

}  // namespace
}  // namespace showmedia
