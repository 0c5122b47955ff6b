// Texts of the positioning tool, code page 936 as every 8-bit text of the module; each line's
// comment gives the text as it reads.
#pragma once

namespace lx3d::texts {

// 倾斜摄影定位
inline constexpr char kLayerName[] = "\xc7\xe3\xd0\xb1\xc9\xe3\xd3\xb0\xb6\xa8\xce\xbb";
// 两点定位法
inline constexpr char kTwoPointMethod[] = "\xc1\xbd\xb5\xe3\xb6\xa8\xce\xbb\xb7\xa8";
// 单点定位法
inline constexpr char kSinglePointMethod[] = "\xb5\xa5\xb5\xe3\xb6\xa8\xce\xbb\xb7\xa8";
// 倾斜摄影坐标无效，请输入合法坐标
inline constexpr char kInvalidPhotoCoordinate[] =
    "\xc7\xe3\xd0\xb1\xc9\xe3\xd3\xb0\xd7\xf8\xb1\xea\xce\xde\xd0\xa7\xa3\xac\xc7\xeb\xca\xe4"
    "\xc8\xeb\xba\xcf\xb7\xa8\xd7\xf8\xb1\xea";
// 三维模型坐标无效，请输入合法坐标
inline constexpr char kInvalidModelCoordinate[] =
    "\xc8\xfd\xce\xac\xc4\xa3\xd0\xcd\xd7\xf8\xb1\xea\xce\xde\xd0\xa7\xa3\xac\xc7\xeb\xca\xe4"
    "\xc8\xeb\xba\xcf\xb7\xa8\xd7\xf8\xb1\xea";
// %s，请重新选择数据文件路径
inline constexpr char kLayerRefusedFormat[] =
    "%s\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xd1\xa1\xd4\xf1\xca\xfd\xbe\xdd\xce\xc4\xbc\xfe\xc2\xb7"
    "\xbe\xb6";
// 没有init.ini或者metadata.xml定位文件，请手工定位！
inline constexpr char kNoLocationFiles[] =
    "\xc3\xbb\xd3\xd0"
    "init.ini"
    "\xbb\xf2\xd5\xdf"
    "metadata.xml"
    "\xb6\xa8\xce\xbb\xce\xc4\xbc\xfe\xa3\xac\xc7\xeb\xca\xd6\xb9\xa4\xb6\xa8\xce\xbb\xa3\xa1";
// 定位文件保存失败：%s
inline constexpr char kSaveFailedFormat[] =
    "\xb6\xa8\xce\xbb\xce\xc4\xbc\xfe\xb1\xa3\xb4\xe6\xca\xa7\xb0\xdc\xa3\xba%s";
// 场景.扩展模型
inline constexpr char kModelPartName[] = "\xb3\xa1\xbe\xb0.\xc0\xa9\xd5\xb9\xc4\xa3\xd0\xcd";

inline constexpr char kDragLineName[] = "QmDragLineName";
inline constexpr char kDragTextLayerName[] = "GetPointDragTextLayer";
inline constexpr char kLayerDescriptorFormat[] = "TYPE:OSGBLOD;URL:%s;LAYER:%s;Visible:1";

}  // namespace lx3d::texts
