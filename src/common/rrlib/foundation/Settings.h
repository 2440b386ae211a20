// The numbered settings catalogue: every user preference and remembered
// user-interface state, addressed by a fixed number and held as text. It is
// built with its defaults on first use and kept in the profile store under
// the section "Settings", one value per entry named by the entry's name.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "CString.h"
#include "Geometry.h"

struct SettingEntry {
    CString name;           // profile value name; "UNUSED" marks a free number
    CString value;          // current value as text
    CString defaultValue;   // the value the entry was added with
    bool numeric = false;   // the default reads as one number: stored as an integer
    bool temporary = false; // set for this run only (by a script); never saved
    bool real = false;      // real-valued: stored as text so the fraction survives

    bool IsUnused() const;
    // Reads the value from the profile store; a missing value gives the default.
    void Load();
    // Writes the value to the profile store unless unused or temporary.
    void Save() const;
};

class Settings {
public:
    // Entries are numbered 0 to Count-1.
    static constexpr int Count = 392;

    SettingEntry& operator[](int n) { return m_entries[static_cast<size_t>(n)]; }
    const SettingEntry& operator[](int n) const { return m_entries[static_cast<size_t>(n)]; }
    int size() const { return static_cast<int>(m_entries.size()); }
    std::vector<SettingEntry>::iterator begin() { return m_entries.begin(); }
    std::vector<SettingEntry>::iterator end() { return m_entries.end(); }
    std::vector<SettingEntry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<SettingEntry>::const_iterator end() const { return m_entries.end(); }

    // A complete catalogue with every value at its default; nothing is read.
    Settings();

    // Builders: the number documents the entry, the order of calls places it.
    void AddInt(int n, int32_t defaultValue, const char* name);
    void AddBool(int n, bool defaultValue, const char* name);
    void AddColor(int n, COLORREF defaultValue, const char* name);
    void AddString(int n, const char* defaultValue, const char* name);
    void AddDouble(int n, double defaultValue, const char* name);
    void AddEntry(const char* value, const char* name);

    // Readers: 0 (or false) when the text does not read as that kind.
    int GetInt(int n) const;
    // The text compares as a C string with "1" (the script executor asks
    // for every statement, so without a call).
    bool GetBool(int n) const
    {
        const std::string& v = (*this)[n].value.str();
        return !v.empty() && v[0] == '1' && (v.size() == 1 || v[1] == '\0');
    }
    double GetDouble(int n) const;
    COLORREF GetColor(int n) const;
    // GetInt through a memo of this thread: the text is read again only when
    // it differs from the one read last, so code that runs per object (bounds,
    // drawing) reads numbers without parsing.
    int GetIntMemo(int n) const;

    void SetInt(int n, int value);
    void SetBool(int n, bool value);
    void SetColor(int n, COLORREF value);
    void SetDouble(int n, double value);

    // Number of the first entry of that name, ignoring case and enclosing
    // quotes of the name given; -1 when there is none.
    int FindByName(const char* name) const;

    void LoadAll();
    void SaveAll() const;
    // Every value text of this catalogue equals that of the same number in other.
    bool HasSameValues(const Settings& other) const;

private:
    void Build();
    void CheckNumber(int n) const;

    std::vector<SettingEntry> m_entries;
    // Names with the number of their first entry, sorted ignoring case:
    // scripts look a name up on every LET, so no scan of the whole catalogue.
    std::vector<std::pair<CString, int>> m_byName;
};

// The global catalogue, built with defaults on the first call (not loaded).
namespace settings_detail {
// The catalogue GetSettings gives; null until it is first asked for.
extern Settings* g_current;
Settings& CreateSettings();
} // namespace settings_detail

inline Settings& GetSettings()
{
    return settings_detail::g_current ? *settings_detail::g_current : settings_detail::CreateSettings();
}
// Destroys the global catalogue (at program exit).
void FreeSettings();

int GetSettingInt(int n);
int GetSettingInt(const Settings& settings, int n);

// Replaces the old oversized car-label font with the current default.
void UpgradeCarLabelFontSetting();

// The data folder: setting "Data Directory6", else VELMORANTIS_DATA, else the
// shipped data folder beside the program. No trailing separator.
CString GetAppDataFolder();
// The installation folder: setting "Install Directory6", else the program's folder.
CString GetInstallFolder();

// Address of the maker's web server without a trailing "/"; empty when none
// is set.
CString GetWebServerAddress();
// A full address on the maker's web server for a path below it ("a/b.xml"),
// or empty when no server address is set: callers that build addresses from
// the server go without, quietly. Web access as such does not need it.
CString WebServerUrl(const CString& path);

// Numbers of the entries, named after the entry with blanks left out.
namespace SettingNo {
inline constexpr int AutoDeleteCircles = 1;
inline constexpr int AutoFollow = 2;
inline constexpr int AutoOpenMode = 3;
inline constexpr int BarrelThruMode = 4;
inline constexpr int CarGap = 5;
inline constexpr int DefaultCarLength = 6;
inline constexpr int DefaultCarWidth = 7;
inline constexpr int ChuffDist = 8;
inline constexpr int ClrCarFill = 9;
inline constexpr int ClrHiddenOutl = 10;
inline constexpr int ClrOutline = 11;
inline constexpr int ClrSelected = 12;
inline constexpr int CouplingSpeed = 14;
inline constexpr int CrashDistMax = 15;
inline constexpr int CrashSeverity = 16;
inline constexpr int Scale = 17;
inline constexpr int Units = 18;
inline constexpr int DebugCars = 19;
inline constexpr int DistFromSwitch = 20;
inline constexpr int LocoSounds = 21;
inline constexpr int OtherSounds = 22;
inline constexpr int Tooltips = 23;
inline constexpr int EngineNoseClipPct = 24;
inline constexpr int HiliteColor = 25;
inline constexpr int HiliteSize = 26;
inline constexpr int JxnHiliteColor = 28;
inline constexpr int JxnSwitchQueueSize = 29;
inline constexpr int MaxArcDegrees = 31;
inline constexpr int MaxMruLength = 32;
inline constexpr int MinCouplingDist = 33;
inline constexpr int MinRotationDegrees = 34;
inline constexpr int MinRRPerPix = 35;
inline constexpr int MinSwitchAngle = 36;
inline constexpr int MinSwitchAngleCurve = 37;
inline constexpr int OpMode = 38;
inline constexpr int RandomSwitch = 39;
inline constexpr int RecolorIfTraversed = 40;
inline constexpr int SecsBetweenSwitches = 41;
inline constexpr int ShowClosedTracks = 42;
inline constexpr int ShowOpenTracks = 43;
inline constexpr int SizeTotalX = 44;
inline constexpr int SizeTotalY = 45;
inline constexpr int MaxMPH = 46;
inline constexpr int TraversedColor = 49;
inline constexpr int UncoupleGap = 51;
inline constexpr int ZoomFactor = 52;
inline constexpr int ShowLastLayout = 53;
inline constexpr int ShowOpenDlg = 54;
inline constexpr int ShowSplashScreen = 55;
inline constexpr int MaxRRPerPix = 56;
inline constexpr int CtlPanelX = 59;
inline constexpr int CtlPanelY = 60;
inline constexpr int LayoutSortCol = 61;
inline constexpr int LayoutSortAsc = 62;
inline constexpr int OpenJxnColor = 63;
inline constexpr int ClosedJxnColor = 64;
inline constexpr int TrackColor = 65;
inline constexpr int JxnWndZoomFact = 66;
inline constexpr int JxnWndColor = 67;
inline constexpr int PctTrackToOccupy = 68;
inline constexpr int PctWithEngines = 69;
inline constexpr int PctSteam = 70;
inline constexpr int PctCabooses = 71;
inline constexpr int MinLenOccupTrack = 72;
inline constexpr int DblClickToUncouple = 73;
inline constexpr int PctWithTenders = 74;
inline constexpr int CarTopImages = 75;
inline constexpr int AllowYardMode = 76;
inline constexpr int AutoFollowJxns = 77;
inline constexpr int AutoShowCtlPanel = 78;
inline constexpr int DialClickRotate = 79;
inline constexpr int DoThickHilites = 80;
inline constexpr int AutoTrackCheck = 83;
inline constexpr int AccelFactor = 84;
inline constexpr int CarLoadColor = 85;
inline constexpr int SaveViewType = 86;
inline constexpr int InstalledVer = 88;
inline constexpr int CarChooserTab = 89;
inline constexpr int TopChooserTab = 90;
inline constexpr int ClassicCarTops = 91;
inline constexpr int XPStyleToolbars = 92;
inline constexpr int ShowToolTips = 93;
// Stored without a name: how far either side of a car its direction is
// sampled, in sixteenths of the car's length (3..8).
inline constexpr int CarDirectionSample = 94;
inline constexpr int TrackThickness = 95;
inline constexpr int MaxImageSize = 96;
inline constexpr int SchWndShowStations = 113;
inline constexpr int SchWndShowScripts = 114;
inline constexpr int ShowScriptWelcome = 116;
inline constexpr int ScriptUseAutopause = 117;
inline constexpr int ScriptsRunAll = 118;
inline constexpr int ShowCarCollErrs = 119;
inline constexpr int MouseWheelZoom = 120;
inline constexpr int VolumeChuff = 121;
inline constexpr int VolumeHorn = 123;
inline constexpr int VolumeLayout = 124;
inline constexpr int NewTrackColor = 125;
inline constexpr int ZoomOnDrag = 126;
inline constexpr int SnapOptionBits = 127;
inline constexpr int SnapParallelDist = 128;
inline constexpr int PublishOutputDir = 129;
inline constexpr int ZoomOnHilite = 130;
inline constexpr int RailColor = 131;
inline constexpr int ConnectToWeb = 132;
inline constexpr int ExportQualityPct = 133;
inline constexpr int CarPublishOutputDir = 136;
inline constexpr int SnapRadiusValue = 137;
inline constexpr int CarLabelFont = 138;
inline constexpr int DownloadDir = 139;
inline constexpr int ChooserRect = 140;
inline constexpr int ShowNumbersFont = 142;
inline constexpr int RailSeparation = 144;
inline constexpr int CDRootDir = 149;
inline constexpr int IsNew32Install = 152;
inline constexpr int CarDirectory = 153;
inline constexpr int InYardMode = 154;
inline constexpr int SnapAngleEnable = 160;
inline constexpr int SnapAngle4 = 161;
inline constexpr int SnapAngle6 = 162;
inline constexpr int SnapAngle90 = 163;
inline constexpr int SnapAngleOtherEnable = 164;
inline constexpr int SnapAngleOther = 165;
inline constexpr int SnapParallelEnable = 166;
inline constexpr int SnapRadiusEnable = 167;
inline constexpr int SnapRadius18 = 168;
inline constexpr int SnapRadius22 = 169;
inline constexpr int SnapRadius24 = 170;
inline constexpr int SnapRadiusOther = 171;
inline constexpr int FrameStyle = 175;
inline constexpr int FrameColor07 = 176;
inline constexpr int FrameUseXP05 = 177;
inline constexpr int FrameHue = 178;
inline constexpr int FrameSaturation = 179;
inline constexpr int Experimental = 186;
inline constexpr int NewSinceDays = 187;
inline constexpr int NewSinceDate = 188;
inline constexpr int NewSinceType = 189;
inline constexpr int CarLabelsBkColor = 191;
inline constexpr int RoadbedBmap = 192;
inline constexpr int RoadbedWidth = 193;
inline constexpr int PaintExeName = 195;
inline constexpr int CarLoadFont = 197;
inline constexpr int RouteFinderOptions = 198;
inline constexpr int NearbyCarRadius = 199;
inline constexpr int OpsNCarsWanted = 201;
inline constexpr int OpsTripDistPct = 202;
inline constexpr int ShowIndustryNames = 203;
inline constexpr int StnsPerSqYard = 205;
inline constexpr int OpsCarLoadedPercent = 206;
inline constexpr int HiliteStnsByOutline = 207;
inline constexpr int CarIDsOffIfMoving = 208;
inline constexpr int HiliteStnsByBlock = 209;
inline constexpr int TrainMenuOpts = 210;
inline constexpr int AnimationEnabled = 214;
inline constexpr int TieLength = 215;
inline constexpr int TieWidth = 216;
inline constexpr int TieSpacing = 217;
inline constexpr int TieColor = 218;
inline constexpr int ExportModeChoice = 219;
inline constexpr int ExportDelScenery = 220;
inline constexpr int ExportCustomView = 221;
inline constexpr int ExportResChoice = 222;
inline constexpr int ExportOpenPic = 223;
inline constexpr int DisableTouchMap = 224;
inline constexpr int ExportSaveLayout = 225;
inline constexpr int LayoutFillColor = 226;
inline constexpr int WindowFillColor = 227;
inline constexpr int PopupNoteOptions = 228;
inline constexpr int StnOutlineColor = 230;
inline constexpr int StnTextColor = 231;
inline constexpr int StnIndTextColor = 232;
inline constexpr int WebServerAddress = 233;
inline constexpr int CheckForUpdates = 234;
inline constexpr int EnableMultipleSort = 235;
inline constexpr int ModMgrSettings = 236;
inline constexpr int ForeignVersion = 237;
inline constexpr int DefaultCarColl = 238;
inline constexpr int InitLayoutFolder = 239;
inline constexpr int AutoSaveTime = 241;
inline constexpr int AutoSaveOn = 242;
inline constexpr int ScrollDistFactorx10 = 243;
inline constexpr int ScrollHandFactorx10 = 244;
inline constexpr int ShowSolidRoadbed = 248;
inline constexpr int SolidRoadbedColor = 249;
inline constexpr int ShowTies = 250;
inline constexpr int ControlBarOpts = 251;
inline constexpr int ControlBarWidth = 252;
inline constexpr int JunctionActions = 253;
inline constexpr int ShowRoadbed = 255;
inline constexpr int ClockResetTime = 256;
inline constexpr int CarLabelsExclOpsColor = 257;
inline constexpr int CarBarRecentCollection = 258;
inline constexpr int TrainMenuItemHeight = 259;
inline constexpr int CarBarMRUListSize = 260;
inline constexpr int TrainBarOptions = 261;
inline constexpr int CarBarOptions = 262;
inline constexpr int CropLoadTops = 263;
inline constexpr int NoteDownOnEsc = 264;
inline constexpr int SchWndShowOnStatbar = 265;
inline constexpr int LoadSideScaleHeight = 266;
inline constexpr int LockSideImageSize = 267;
inline constexpr int InstallDirectory6 = 268;
inline constexpr int DataDirectory6 = 269;
inline constexpr int NoteWndRect = 270;
inline constexpr int NoteWndAutoFit = 271;
inline constexpr int NoteWndTextPos = 272;
inline constexpr int SCTextFontSize = 273;
inline constexpr int TileEdgeMargin = 274;
inline constexpr int TrkToScnTolerance = 275;
inline constexpr int SceneryNumsColor = 276;
inline constexpr int SceneryGridSize = 277;
inline constexpr int PolyAutoSmooth = 278;
inline constexpr int SceneryGridColor = 279;
inline constexpr int RouteShowPosns = 280;
inline constexpr int SceneryToolColor = 281;
inline constexpr int UseLocalWchoosers = 282;
inline constexpr int DefScnStyleXml = 283;
inline constexpr int TTableSpeedDivisor = 284;
inline constexpr int MinLineClipWidth = 285;
inline constexpr int NewBlankLayout = 287;
inline constexpr int AllowViewDrag = 288;
inline constexpr int ClickSizePixels = 289;
inline constexpr int AllowTrainDrag = 290;
inline constexpr int TrainDragMinDist = 291;
inline constexpr int SpeedUnits = 292;
inline constexpr int FollowSelectedCar = 293;
inline constexpr int CarXDurationSecs = 294;
inline constexpr int ScriptCmdBoxMRU = 295;
inline constexpr int ScriptCmdBoxMRUSize = 296;
inline constexpr int RailThickness = 297;
inline constexpr int GenerateTrainOptions = 298;
inline constexpr int ShowOpeningNote = 299;
inline constexpr int NoteBoxParams = 300;
inline constexpr int NoteBoxStyle = 301;
inline constexpr int NoteBoxRect = 302;
inline constexpr int TrackLabelParams = 303;
inline constexpr int OpsDisplayViaLabels = 304;
inline constexpr int CarLabelFontCaching = 305;
inline constexpr int ShowTrackLabels = 306;
inline constexpr int ShowRails = 307;
inline constexpr int ShowTrackLine = 308;
inline constexpr int TrackLabelFont = 309;
inline constexpr int CarsWndInFront = 310;
inline constexpr int SelectHilitedTrack = 311;
inline constexpr int MFTimerMsec = 312;
inline constexpr int CarPanelLeftWidth = 313;
inline constexpr int UseBackgrTiling = 314;
inline constexpr int UseForegrScnClip = 315;
inline constexpr int OCGridsInited = 316;
inline constexpr int AdvOpsDevMode = 318;
inline constexpr int DataGridFontScale = 319;
inline constexpr int SelectByLocation = 320;
inline constexpr int LoadMRUList = 322;
inline constexpr int RouteFinderOpts = 323;
inline constexpr int DoScnSrchByInitial = 324;
inline constexpr int MapViewSettings = 325;
inline constexpr int CarReplaceMode = 326;
inline constexpr int CarReplaceAllowed = 327;
inline constexpr int FullScreenOpts = 328;
inline constexpr int CarReplaceOverAar = 329;
inline constexpr int FullScreenCBarRect = 330;
inline constexpr int FullScreenCBoxRect = 331;
inline constexpr int RecentFindQuery = 332;
inline constexpr int FullScreenTBarRect = 333;
inline constexpr int NCarsToMoveFctrX10 = 334;
inline constexpr int SwlistSolveTimer = 335;
inline constexpr int AfterJxnDist = 336;
inline constexpr int ClockDigital = 337;
inline constexpr int Clock24Hour = 338;
inline constexpr int ClockFontSize = 339;
inline constexpr int StdCarLen = 340;
inline constexpr int ClosePolySpecial = 341;
inline constexpr int PaintMatchRange = 342;
inline constexpr int DecalApplyTransp = 343;
inline constexpr int TextLoadFont = 345;
inline constexpr int TextLoadFontS = 346;
inline constexpr int OMHasNoMailClient = 347;
inline constexpr int PaintRevertOpts = 348;
inline constexpr int PaintEnlargeTops = 349;
inline constexpr int PaintDefaultFont = 350;
inline constexpr int PaintCacheTops = 351;
inline constexpr int LinkLabelFont = 352;
inline constexpr int ColorDlgMode = 353;
inline constexpr int CarIDsOnTops = 355;
inline constexpr int LabelUpdateOnJump = 357;
inline constexpr int TableOverhangDiv = 358;
inline constexpr int SchWndShowScriptCmds = 359;
inline constexpr int SchWndShowScriptComments = 360;
inline constexpr int QatListDefs = 361;
inline constexpr int TbarSize = 362;
inline constexpr int TbarAuto = 363;
inline constexpr int TbarLabels = 364;
inline constexpr int TbarSizeFactors = 365;
inline constexpr int CylinderShading = 366;
inline constexpr int EnableLVPosting = 367;
inline constexpr int AllowStationRects = 371;
inline constexpr int VLDlgFontSize = 372;
inline constexpr int LVSettings = 373;
inline constexpr int LocPropsAutoZoom = 374;
inline constexpr int StnFontStr = 375;
inline constexpr int LockGridDrag = 376;
inline constexpr int IdleTimeSecs = 377;
inline constexpr int SelWidMultiplier = 378;
inline constexpr int LVFlipOnReverse = 379;
inline constexpr int LVMouseWheel = 380;
inline constexpr int MsgBoxPosn = 381;
inline constexpr int LocNameScnStyle = 382;
inline constexpr int LocNameAutoCreate = 383;
inline constexpr int NLDlgSettings = 384;
inline constexpr int VDOverridePath = 385;
inline constexpr int LVOvlyRadius = 386;
inline constexpr int LVOvlyEdgeDist = 387;
inline constexpr int LVFollowSelected = 388;
inline constexpr int HasVD = 389;
inline constexpr int CopyFeatsTest = 390;
inline constexpr int ZoomFactorEx = 391;
} // namespace SettingNo
