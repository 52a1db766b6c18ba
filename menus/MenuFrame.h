#pragma once
// The pieces every menu screen and race overlay is made of: the GUI builder
// steps, the text field and its caret, the two frame drawings, the common
// leave steps and the interface sounds. They are TForm1 members, declared in
// the "Screen foundations" block of menus/Form1Menus.h; a screen's handlers
// include this header.
//
//   void TForm1::BuildHelpGUI() {
//       BuildGUI(OmegaImageList1, {
//           {"b_back", 348, 361, &TForm1::HelpBackClick},
//           {"b_next", 455, 361, &TForm1::HelpNextClick},
//           {"b_prev", 198, 361, &TForm1::HelpPrevClick},
//       });
//   }
//   void TForm1::HelpFrame() {
//       ...keys...
//       DrawMenuFrame({.Background = "undermenu", .Tile = 1, .MovePass = mpAfterGUI});
//   }
//   void TForm1::MainMenuFrame() {
//       ...keys...
//       DrawMenuFrame("mainback", 1, [&] { ...the greeting... });
//   }
//   void TForm1::LeaveHelp() { LeaveScreen(FMenuScreen); }
#include "shell/Unit_pr.h"
#include "menus/MenuScreens.h"

// The high scores and the options: the plain menu background, the sprites
// moved after they are drawn, dead ones freed first.
inline const TForm1::TMenuFrameStyle ScreenOverMenuStyle{.Background = "undermenu",
                                                          .Tile = 0,
                                                          .MovePass = TForm1::mpAfterDraw,
                                                          .FreeDeadBeforeMove = true};
