// The bitmap editor's menu tree: one row per item, in menu order. A null
// handler marks an item whose command comes with another part of the
// editor; the comment names the handler it gets.
#include "editors/bitmap/qt/kobmpmainwindow.h"

namespace KoBmpEdt {

// Built once, on the first call, as a function-local static and handed out by const reference, so
// every caller reads the same table for the whole run. Each parent row comes before the rows that
// name it as parent, and any row that has children becomes a submenu. Radio rows take their tag as
// the value chosen, and kMenuChecked marks the default. PenWidth1 (tag 1) and FillStyleClear (tag
// 1) match the starting penWidth_ = 1 and fillStyle_ = 1. Zoom rows use the percentage as tag, so
// Zoom150 passes 150. Rows with text 0 show their label instead.
const std::vector<KoBmpMenuRow>& MainMenuTable() {
    // clang-format off
    static const std::vector<KoBmpMenuRow> table = {
    {nullptr, "MainMenuFile", 539, "&File", 0, 0, &TMainWindow::MainMenuFileClick},
    {"MainMenuFile", "MainMenuNew", 540, "&New", 0, 0, nullptr},
    {"MainMenuNew", "NewBitmap", 541, "New Bitmap...", 0, 0, nullptr},  // NewBitmapClick
    {"MainMenuNew", "NewCapture", 542, "Capture...", 0, 0, &TMainWindow::NewCaptureClick},
    {"MainMenuNew", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuNew", "NewFromScanner", 543, "From Scanner...", 0, 0, &TMainWindow::MainMenuTwainAcquireClick},
    {"MainMenuNew", "NewFromClipboard", 544, "From Clipboard", 0, 0, nullptr},  // NewFromClipboardClick
    {"MainMenuNew", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuNew", "NewAssist", 545, "Assistant...", 0, 0, nullptr},  // AssistClick
    {"MainMenuFile", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFile", "MainMenuOpen", 546, "&Open...", 0, 0, &TMainWindow::MainMenuOpenClick},
    {"MainMenuFile", "MainMenuReopen", 547, "&Reopen", 0, kMenuSubmenu, nullptr},  // the recent files
    {"MainMenuFile", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFile", "MainMenuSave", 548, "&Save", 0, 0, &TMainWindow::MainMenuSaveClick},
    {"MainMenuFile", "MainMenuSaveAs", 549, "Save &As...", 0, 0, &TMainWindow::MainMenuSaveAsClick},
    {"MainMenuFile", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFile", "MainMenuFileClose", 550, "&Close", 0, 0, &TMainWindow::MainMenuFileCloseClick},
    {"MainMenuFile", "MainMenuFileCloseAll", 551, "C&lose All", 0, 0, &TMainWindow::MainMenuFileCloseAllClick},
    {"MainMenuFile", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFile", "MainMenuTwainSelect", 552, "Scanner S&elect...", 0, 0, &TMainWindow::MainMenuTwainSelectClick},
    {"MainMenuFile", "MainMenuTwainAcquire", 553, "Scanner Acq&uire...", 0, 0, &TMainWindow::MainMenuTwainAcquireClick},
    {"MainMenuFile", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFile", "MainMenuPrint", 554, "&Print...", 0, 0, &TMainWindow::MainMenuPrintClick},
    {"MainMenuFile", "MainMenuPrintSetup", 555, "P&rint Setup...", 0, 0, &TMainWindow::MainMenuPrintSetupClick},
    {"MainMenuFile", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFile", "MainMenuExit", 556, "E&xit", 0, 0, &TMainWindow::MainMenuExitClick},
    {nullptr, "MainMenuEdit", 557, "&Edit", 0, 0, &TMainWindow::MainMenuEditClick},
    {"MainMenuEdit", "MainMenuEditAssist", 558, "Assistant...", 0, kMenuDisabled, nullptr},  // AssistClick
    {"MainMenuEdit", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuEdit", "MainMenuUndo", 559, "Undo", 0, 0, &TMainWindow::MainMenuUndoClick},
    {"MainMenuEdit", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuEdit", "MainMenuCopy", 560, "&Copy", 0, 0, nullptr},  // MainMenuCopyClick
    {"MainMenuEdit", "MainMenuPaste", 561, "&Paste", 0, 0, nullptr},  // MainMenuPasteClick
    {"MainMenuEdit", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuEdit", "MenuPasteFromFile", 562, "Paste from &File...", 0, 0, nullptr},  // MenuPasteFromFileClick
    {nullptr, "MainMenuSetting", 563, "&Settings", 0, 0, &TMainWindow::MenuNothingClick},
    {"MainMenuSetting", "MainMenuSettingTool", 564, "&Tool", 0, 0, nullptr},
    {"MainMenuSettingTool", "ToolRegion", 565, "&Options", 1, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuSettingTool", "ToolZoom", 566, "&Zoom", 2, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolSelectColor", 567, "Select &Color", 8, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuSettingTool", "ToolRubber", 568, "&Eraser", 0, kMenuRadio | kMenuHidden | kMenuDisabled, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolFill", 569, "&Fill", 9, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolPencil", 570, "&Pencil", 3, kMenuRadio | kMenuChecked, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolBrush", 571, "&Brush", 7, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolAirbrush", 572, "A&irbrush", 0, kMenuRadio | kMenuHidden | kMenuDisabled, nullptr},  // ToolClick
    {"MainMenuSettingTool", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuSettingTool", "ToolLine", 573, "&Line", 4, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", "Bgen1", 574, "&Arc", 0, kMenuRadio | kMenuHidden | kMenuDisabled, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolRectangle", 575, "Rec&tangle", 5, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", "Vieleck1", 576, "&Polygon", 0, kMenuRadio | kMenuHidden | kMenuDisabled, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolEllipse", 577, "&Ellipse", 6, kMenuRadio, nullptr},  // ToolClick
    {"MainMenuSettingTool", "ToolRoundRectangle", 578, "&Rounded Rectangle", 0, kMenuRadio | kMenuHidden | kMenuDisabled, nullptr},  // ToolClick
    {"MainMenuSettingTool", nullptr, 0, nullptr, 0, kMenuSeparator | kMenuHidden, nullptr},
    {"MainMenuSettingTool", "ToolText", 579, "&Text", 0, kMenuRadio | kMenuHidden | kMenuDisabled, nullptr},  // ToolClick
    {"MainMenuSetting", "MainMenuSettingPenWidth", 580, "&Line Width", 0, 0, nullptr},
    {"MainMenuSettingPenWidth", "PenWidth1", 0, "1", 1, kMenuRadio | kMenuChecked, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth2", 0, "2", 2, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth3", 0, "3", 3, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth4", 0, "4", 4, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth5", 0, "5", 5, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth6", 0, "6", 6, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth7", 0, "7", 7, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth8", 0, "8", 8, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth9", 0, "9", 9, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSettingPenWidth", "PenWidth10", 0, "10", 10, kMenuRadio, nullptr},  // PenWidthClick
    {"MainMenuSetting", "MainMenuSettingFillStyle", 581, "&Pattern", 0, 0, nullptr},
    {"MainMenuSettingFillStyle", "FillStyleSolid", 582, "&Solid", 0, kMenuRadio, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", "FillStyleClear", 583, "&None", 1, kMenuRadio | kMenuChecked, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuSettingFillStyle", "FillStyleHorizontal", 584, "Horizontal", 2, kMenuRadio, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", "FillStyleVertical", 585, "Vertical", 3, kMenuRadio, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", "FillStyleFDiagonal", 586, "Forward diagonal", 4, kMenuRadio, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", "FillStyleBDiagonal", 587, "Backward diagonal", 5, kMenuRadio, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", "FillStyleCross", 588, "Cross", 6, kMenuRadio, nullptr},  // FillStyleClick
    {"MainMenuSettingFillStyle", "FillStyleDiagCross", 589, "Diagonal cross", 7, kMenuRadio, nullptr},  // FillStyleClick
    {nullptr, "MainMenuImage", 590, "&Picture", 0, 0, &TMainWindow::MenuNothingClick},
    {"MainMenuImage", "ImageMirror", 591, "&Mirror", 0, 0, nullptr},
    {"ImageMirror", "ImageReverse", 592, "&Horizontal", 0, 0, nullptr},  // ImageReverseClick
    {"ImageMirror", "ImageFlip", 593, "&Vertical", 0, 0, nullptr},  // ImageFlipClick
    {"MainMenuImage", "ImageRotate", 594, "&Rotate", 0, 0, nullptr},
    {"ImageRotate", "ImageRotate90", 595, "90\xB0 clockwise", 0, 0, nullptr},  // ImageRotate90Click
    {"ImageRotate", "ImageRotate180", 596, "180\xB0 clockwise", 0, 0, nullptr},  // ImageRotate180Click
    {"ImageRotate", "ImageRotate270", 597, "270\xB0 clockwise", 0, 0, nullptr},  // ImageRotate270Click
    {"ImageRotate", "ImageRotateAnyAngle", 598, "&Rotate any Angle...", 0, 0, nullptr},  // ImageRotateAnyAngleClick
    {"MainMenuImage", "ImageShear", 599, "&Shear...", 0, 0, nullptr},  // ImageShearClick
    {"MainMenuImage", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuImage", "ImageChangeSize", 600, "Change &Size...", 0, 0, nullptr},  // ImageChangeSizeClick
    {"MainMenuImage", "ImageSize", 601, "Change Resolution", 0, 0, nullptr},
    {"ImageSize", "ImageResize", 602, "&Stretch/Shorten...", 0, 0, nullptr},  // ImageResizeClick
    {"ImageSize", "ImageResample", 603, "A&nti-Alias...", 0, 0, nullptr},  // ImageResampleClick
    {"MainMenuImage", "ImageTrim", 604, "&Trim", 0, 0, nullptr},
    {"ImageTrim", "ImageAutoTrim", 605, "&Auto Trim...", 0, 0, nullptr},  // ImageAutoTrimClick
    {"ImageTrim", "ImageTrimEdit", 606, "&Insert Dimensions...", 0, 0, nullptr},  // ImageTrimEditClick
    {"ImageTrim", "ImageMaskTrim", 607, "To &Region", 0, 0, nullptr},  // ImageMaskTrimClick
    {"MainMenuImage", "ImageDeskew", 608, "Straighten", 0, kMenuHidden | kMenuDisabled, nullptr},  // ImageDeskewClick
    {"MainMenuImage", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuImage", "ImageInvert", 609, "Invert C&olors", 0, 0, nullptr},  // ImageInvertClick
    {"MainMenuImage", "ImageFormat", 610, "Change Color &Resolution", 0, 0, nullptr},
    {"ImageFormat", "ImageGrayScale", 611, "&Grayscale", 0, 0, nullptr},
    {"ImageGrayScale", "ImageColorGrayscale8", 612, "&8-bit", 0, 0, nullptr},  // ImageColorGrayscale8Click
    {"ImageGrayScale", "ImageColorGrayscale12", 613, "12-Bit", 0, kMenuDisabled, nullptr},  // ImageColorGrayscale12Click
    {"ImageGrayScale", "ImageColorGrayscale16", 614, "16-Bit", 0, kMenuDisabled, nullptr},  // ImageColorGrayscale16Click
    {"ImageFormat", "ImageColorRes", 615, "&Colors...", 0, 0, nullptr},  // ImageColorResClick
    {"MainMenuImage", "ImageSeparate", 616, "Divide Channels Into", 0, kMenuHidden | kMenuDisabled, nullptr},
    {"ImageSeparate", "ImageSeparateRGB", 617, "RGB", 0, 0, nullptr},
    {"ImageSeparate", "ImageSeparateCMYK", 618, "CMYK", 0, 0, nullptr},
    {"ImageSeparate", "ImageSeparateHSV", 619, "HSV", 0, 0, nullptr},
    {"ImageSeparate", "ImageSeparateHLS", 620, "HLS", 0, 0, nullptr},
    {"ImageSeparate", "ImageSeparateCMY", 621, "CMY", 0, 0, nullptr},
    {"MainMenuImage", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuImage", "ImagePalette", 622, "Change Color &Palette", 0, 0, nullptr},
    {"ImagePalette", "PaletteTerminal", 623, "&Optimize for Terminal", 0, kMenuHidden, nullptr},
    {"PaletteTerminal", "ImagePaletteTerminalMonochrom", 624, "VELTRA &2X0 / 3X0", 0, 0, nullptr},  // ImagePaletteTerminalMonochromClick
    {"PaletteTerminal", "ImagePaletteTerminal750", 625, "VELTRA &750", 0, 0, nullptr},
    {"ImagePaletteTerminal750", "ImagePaletteTerminal750Actual", 626, "Actual &Picture", 0, 0, nullptr},  // ImagePaletteTerminal750ActualClick
    {"ImagePaletteTerminal750", "ImagePaletteTerminal750All", 627, "&All Pictures", 0, 0, nullptr},  // ImagePaletteTerminal750AllClick
    {"ImagePalette", "ImagePaletteFromFile", 628, "From &File", 0, 0, nullptr},
    {"ImagePaletteFromFile", "ImagePaletteFromImageFile", 629, "&Image File...", 0, 0, nullptr},  // ImagePaletteFromFileClick
    {"ImagePaletteFromFile", "ImagePaletteFromKovraPalette", 630, "&KOVRA Palette...", 0, 0, nullptr},  // ImagePaletteFromKovraPaletteClick
    {nullptr, "MainMenuFilter", 631, "&Filter", 0, 0, &TMainWindow::MenuNothingClick},
    {"MainMenuFilter", "ImageAdapt", 632, "&Adjust", 0, 0, nullptr},
    {"ImageAdapt", "ImageBrightness", 633, "&Brightness...", 0, 0, nullptr},  // ImageBrightnessClick
    {"ImageAdapt", "ImageContrast", 634, "&Contrast...", 0, 0, nullptr},  // ImageContrastClick
    {"ImageAdapt", "ImageHue", 635, "H&ue...", 0, 0, nullptr},  // ImageHueClick
    {"ImageAdapt", "ImageSaturation", 636, "&Saturation...", 0, 0, nullptr},  // ImageSaturationClick
    {"ImageAdapt", "ImageGammaCorrect", 637, "&Gamma Correction...", 0, 0, nullptr},  // ImageGammaCorrectClick
    {"ImageAdapt", "ImageHistogram", 638, "&Histogram", 0, 0, nullptr},
    {"ImageHistogram", "ImageHistoEqualize", 639, "&Equalize", 0, 0, nullptr},  // ImageHistoEqualizeClick
    {"ImageHistogram", "ImageHistoContrast", 640, "&Contrast...", 0, 0, nullptr},  // ImageHistoContrastClick
    {"ImageAdapt", "ImageIntensity", 641, "&Intensity", 0, 0, nullptr},
    {"ImageIntensity", "ImageIntensityStretch", 642, "&Stretch", 0, 0, nullptr},  // ImageIntensityStretchClick
    {"ImageIntensity", "ImageIntensityDetect", 643, "&View...", 0, 0, nullptr},  // ImageIntensityDetectClick
    {"MainMenuFilter", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFilter", "ImageSharpen", 644, "Sh&arpen...", 0, 0, nullptr},  // ImageSharpenClick
    {"MainMenuFilter", "ImageAverage", 645, "So&ften...", 0, 0, nullptr},  // ImageAverageClick
    {"MainMenuFilter", "ImageMedian", 646, "&Remove Interference...", 0, 0, nullptr},  // ImageMedianClick
    {"MainMenuFilter", "ImageDespeckle", 647, "Remove Blotches", 0, kMenuHidden | kMenuDisabled, nullptr},  // ImageDespeckleClick
    {"MainMenuFilter", "ImageAddNoise", 648, "Add &Noise...", 0, 0, nullptr},  // ImageAddNoiseClick
    {"MainMenuFilter", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFilter", "ImagePosterize", 649, "&Posterize...", 0, 0, nullptr},  // ImagePosterizeClick
    {"MainMenuFilter", "ImageMosaic", 650, "Mosa&ic...", 0, 0, nullptr},  // ImageMosaicClick
    {"MainMenuFilter", "ImageOilify", 651, "&Oilify...", 0, 0, nullptr},  // ImageOilifyClick
    {"MainMenuFilter", "ImageEmboss", 652, "&Emboss...", 0, 0, nullptr},  // ImageEmbossClick
    {"MainMenuFilter", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuFilter", "ImageSpatialFilter1", 653, "E&dge Detection", 0, 0, nullptr},
    {"ImageSpatialFilter1", "ImageGradient", 654, "&Gradient...", 0, 0, nullptr},  // ImageGradientClick
    {"ImageSpatialFilter1", "ImageLaplace", 655, "&Laplace...", 0, 0, nullptr},  // ImageLaplaceClick
    {"MainMenuFilter", "ImageSpatialFilter2", 656, "Line Detecti&on", 0, 0, nullptr},
    {"ImageSpatialFilter2", "ImageSobel", 657, "&Sobel...", 0, 0, nullptr},  // ImageSobelClick
    {"ImageSpatialFilter2", "ImagePrewitt", 658, "&Prewitt...", 0, 0, nullptr},  // ImagePrewittClick
    {"ImageSpatialFilter2", "ImageShiftAndDiff", 659, "Shift and &Difference...", 0, 0, nullptr},  // ImageShiftAndDiffClick
    {"ImageSpatialFilter2", "ImageLineSegment", 660, "&Line Segment...", 0, 0, nullptr},  // ImageLineSegmentClick
    {"MainMenuFilter", "ImageBinaryFilter", 661, "Intensit\xE4t", 0, kMenuHidden | kMenuDisabled, nullptr},
    {"ImageBinaryFilter", "ImageErosion", 662, "Erosion...", 0, 0, nullptr},  // ImageErosionClick
    {"ImageBinaryFilter", "ImageDilation", 663, "Extension...", 0, 0, nullptr},  // ImageDilationClick
    {"ImageBinaryFilter", "ImageMin", 664, "Minimum...", 0, 0, nullptr},  // ImageMinClick
    {"ImageBinaryFilter", "ImageMax", 665, "Maximum...", 0, 0, nullptr},  // ImageMaxClick
    {nullptr, "MainMenuRegion", 666, "&Region", 0, 0, &TMainWindow::MenuNothingClick},
    {"MainMenuRegion", "MainMenuRegionTyp", 667, "&Region", 0, 0, nullptr},
    {"MainMenuRegionTyp", "RegionRectangle", 668, "&Rectangle Region", 1, kMenuRadio | kMenuChecked, nullptr},  // RegionClick
    {"MainMenuRegionTyp", "RegionRoundRect", 669, "Ro&unded Rectangle Region", 2, kMenuRadio, nullptr},  // RegionClick
    {"MainMenuRegionTyp", "RegionEllipse", 670, "&Ellipse Region", 3, kMenuRadio, nullptr},  // RegionClick
    {"MainMenuRegionTyp", "RegionFreeHand", 671, "&Freehand Region", 4, kMenuRadio, nullptr},  // RegionClick
    {"MainMenuRegion", "MainMenuRegionDelete", 672, "&Delete", 0, 0, &TMainWindow::MainMenuRegionDeleteClick},
    {nullptr, "MainMenuView", 673, "&View", 0, 0, &TMainWindow::MenuNothingClick},
    {"MainMenuView", "MainMenuZoom", 674, "Zoo&m", 4, kMenuRadio, nullptr},
    {"MainMenuZoom", "Zoom10", 0, "10%", 10, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom25", 0, "25%", 25, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom33", 0, "33%", 33, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom50", 0, "50%", 50, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom75", 0, "75%", 75, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuZoom", "Zoom100", 0, "100%", 100, kMenuRadio | kMenuChecked, nullptr},  // ZoomClick
    {"MainMenuZoom", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuZoom", "Zoom150", 0, "150%", 150, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom200", 0, "200%", 200, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom300", 0, "300%", 300, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom400", 0, "400%", 400, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom600", 0, "600%", 600, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom800", 0, "800%", 800, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom1200", 0, "1200%", 1200, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom1600", 0, "1600%", 1600, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom3200", 0, "3200%", 3200, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuZoom", "Zoom6400", 0, "6400%", 6400, kMenuRadio, nullptr},  // ZoomClick
    {"MainMenuView", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuView", "MainMenuZoomNormal", 675, "Zoom &1:1", 0, kMenuRadio, nullptr},  // MainMenuZoomClick
    {"MainMenuView", "MainMenuZoomFit", 676, "Fit to &Window", 3, kMenuRadio, nullptr},  // MainMenuZoomClick
    {"MainMenuView", "MainMenuZoomFitSides", 677, "Fit &Sides to Window", 2, kMenuRadio, nullptr},  // MainMenuZoomClick
    {"MainMenuView", nullptr, 0, nullptr, 0, kMenuSeparator, nullptr},
    {"MainMenuView", "MainMenuPanWindow", 678, "&Pan Window", 0, 0, &TMainWindow::MainMenuPanWindowClick},
    {nullptr, "MainMenuHelp", 679, "&Help", 0, 0, &TMainWindow::MenuNothingClick},
    {"MainMenuHelp", "MainMenuHelpAbout", 680, "&About...", 0, 0, nullptr},  // MainMenuHelpAboutClick
    };
    // clang-format on
    return table;
}

}  // namespace KoBmpEdt
