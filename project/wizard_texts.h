// Texts of the project wizard, in code page 936 (the source files are UTF-8, the plug-in's
// strings are not). Each constant carries its text in the comment above it.
#pragma once

namespace wizard_text {

/** 提示 */
inline constexpr char kCaptionNotice[] = "\xCC\xE1\xCA\xBE";
/** Urbis数据 */
inline constexpr char kPageCityModels[] = "Urbis\xCA\xFD\xBE\xDD";
/** 倾斜摄影 */
inline constexpr char kPageOblique[] = "\xC7\xE3\xD0\xB1\xC9\xE3\xD3\xB0";
/** 地形LOD */
inline constexpr char kPageTerrain[] = "\xB5\xD8\xD0\xCELOD";
/** 请选择工程文件放置路径… */
inline constexpr char kProjectFilePrompt[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB9\xA4\xB3\xCC\xCE\xC4\xBC\xFE\xB7\xC5\xD6\xC3\xC2\xB7\xBE\xB6\xA1\xAD";
/** 工程名字不能为空，请输入 */
inline constexpr char kEmptyProjectName[] = "\xB9\xA4\xB3\xCC\xC3\xFB\xD7\xD6\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5\xA3\xAC\xC7\xEB\xCA\xE4\xC8\xEB";
/** 工程名称中不允许出现如下字符:  */
inline constexpr char kForbiddenNameLead[] = "\xB9\xA4\xB3\xCC\xC3\xFB\xB3\xC6\xD6\xD0\xB2\xBB\xD4\xCA\xD0\xED\xB3\xF6\xCF\xD6\xC8\xE7\xCF\xC2\xD7\xD6\xB7\xFB: ";
/** 三维漫游工程文件 (*.proj)|*.proj| */
inline constexpr char kProjectFileFilter[] = "\xC8\xFD\xCE\xAC\xC2\xFE\xD3\xCE\xB9\xA4\xB3\xCC\xCE\xC4\xBC\xFE (*.proj)|*.proj|";
/** 请选择工程文件输出路径 */
inline constexpr char kNoProjectFile[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB9\xA4\xB3\xCC\xCE\xC4\xBC\xFE\xCA\xE4\xB3\xF6\xC2\xB7\xBE\xB6";
/** 以下文件未能写入，工程未创建完整： */
inline constexpr char kWriteFailedLead[] = "\xD2\xD4\xCF\xC2\xCE\xC4\xBC\xFE\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xB9\xA4\xB3\xCC\xCE\xB4\xB4\xB4\xBD\xA8\xCD\xEA\xD5\xFB\xA3\xBA";
/** 请选择地形LOD文件所在路径… */
inline constexpr char kTerrainPrompt[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB5\xD8\xD0\xCELOD\xCE\xC4\xBC\xFE\xCB\xF9\xD4\xDA\xC2\xB7\xBE\xB6\xA1\xAD";
/** 选择路径 */
inline constexpr char kBrowseFolderTitle[] = "\xD1\xA1\xD4\xF1\xC2\xB7\xBE\xB6";
/** RI3ROrarArevo (*.z3dx)|*.z3dx|所有文件 (*.*)|*.*| */
inline constexpr char kIndexFileFilter[] = "RI3ROrarArevo (*.z3dx)|*.z3dx|\xCB\xF9\xD3\xD0\xCE\xC4\xBC\xFE (*.*)|*.*|";
/** 没有选择要移动的文件 */
inline constexpr char kNothingToMove[] = "\xC3\xBB\xD3\xD0\xD1\xA1\xD4\xF1\xD2\xAA\xD2\xC6\xB6\xAF\xB5\xC4\xCE\xC4\xBC\xFE";
/** 已经是第一项，不可移动 */
inline constexpr char kAlreadyFirst[] = "\xD2\xD1\xBE\xAD\xCA\xC7\xB5\xDA\xD2\xBB\xCF\xEE\xA3\xAC\xB2\xBB\xBF\xC9\xD2\xC6\xB6\xAF";
/** 已经是最后一项，不可移动 */
inline constexpr char kAlreadyLast[] = "\xD2\xD1\xBE\xAD\xCA\xC7\xD7\xEE\xBA\xF3\xD2\xBB\xCF\xEE\xA3\xAC\xB2\xBB\xBF\xC9\xD2\xC6\xB6\xAF";
/** 索引 */
inline constexpr char kColumnIndexed[] = "\xCB\xF7\xD2\xFD";
/** 文件 */
inline constexpr char kColumnFile[] = "\xCE\xC4\xBC\xFE";
/** 倾斜摄影数据%d */
inline constexpr char kDatasetCategory[] = "\xC7\xE3\xD0\xB1\xC9\xE3\xD3\xB0\xCA\xFD\xBE\xDD%d";
/** 序号 */
inline constexpr char kRowNumber[] = "\xD0\xF2\xBA\xC5";
/** 路径 */
inline constexpr char kRowPath[] = "\xC2\xB7\xBE\xB6";
/** 两点定位 */
inline constexpr char kRowPositioning[] = "\xC1\xBD\xB5\xE3\xB6\xA8\xCE\xBB";
/** 倾斜摄影 */
inline constexpr char kRowPhotoSide[] = "\xC7\xE3\xD0\xB1\xC9\xE3\xD3\xB0";
/** 三维模型 */
inline constexpr char kRowModelSide[] = "\xC8\xFD\xCE\xAC\xC4\xA3\xD0\xCD";
/** 点1 */
inline constexpr char kRowPoint1[] = "\xB5\xE3" "1";
/** 点2 */
inline constexpr char kRowPoint2[] = "\xB5\xE3" "2";
/** 拾取点失败 */
inline constexpr char kPickFailed[] = "\xCA\xB0\xC8\xA1\xB5\xE3\xCA\xA7\xB0\xDC";
/** 工程向导拾取 */
inline constexpr char kPickLayerName[] = "\xB9\xA4\xB3\xCC\xCF\xF2\xB5\xBC\xCA\xB0\xC8\xA1";

/** The characters a project name may not hold: < > / \ " : ; ? * | , = ` and the full-width
 *  ？ ： ；, each compared as a whole CP936 character. */
inline constexpr char kForbiddenNameCharacters[] =
    "\x3C\x3E\x2F\x5C\x22\x3A\x3B\x3F\x2A\x7C\x2C\x3D\x60\xA3\xBF\xA3\xBA\xA3\xBB";

} // namespace wizard_text
