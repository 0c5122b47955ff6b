// The data set as a layer of the host's scene, its positioning files, and the camera targets
// of the dialog's two zoom buttons.
#include <afxdlgs.h>


#include "lx3d/cp936.h"

#include "frame/host_interfaces.h"
#include "locate/location_dialog.h"
#include "locate/location_loader.h"
#include "locate/location_texts.h"
#include "qvz3d/layer_list.h"

namespace {

/** Layer types of the host that hold city models. */
bool IsModelLayerType(int type) { return type == 1 || type == 4; }

/** Distance of the eye from the model box's centre, scene units. */
constexpr double kModelViewDistance = 1000.0;

}  // namespace

bool COSGLocationDlg::ChooseDataFolder()
{
    CFolderPickerDialog picker("\\", 0, NULL, 0);
    if (picker.DoModal() != IDOK) return false;
    dataPath = picker.GetPathName();
    dataPathEdit.SetWindowText(dataPath);
    return true;
}

bool COSGLocationDlg::LoadDataSet()
{
    if (CQmLayerList::Instance()->Find(QVZ3D::HostString(layerName)) != nullptr) {
        if (!RemoveDataLayer(layerName)) {
            // The scene still shows the data set loaded last, and the points are still its.
            NameDataSet(loadedDataPath_);
            return false;
        }
    }
    // From here on the scene shows no data set of the dialog's until the new layer is in.
    loadedDataPath_.Empty();
    CString error;
    if (!AddDataLayer(layerName, error)) {
        // The points belong to the data set just removed; naming the refused folder with them
        // would let Apply write them into that folder's init.ini.
        NameDataSet(CString());
        CString message;
        message.Format(lx3d::texts::kLayerRefusedFormat, static_cast<LPCSTR>(error));
        MessageBox(message, NULL, MB_OK);
        return false;
    }
    loadedDataPath_ = dataPath;
    registered = false;
    LoadLocation();
    RefreshSceneOrigin();
    return true;
}

void COSGLocationDlg::NameDataSet(const CString& path)
{
    dataPath = path;
    if (dataPathEdit.GetSafeHwnd() != NULL) dataPathEdit.SetWindowText(dataPath);
}

bool COSGLocationDlg::RemoveDataLayer(const CString& name)
{
    CQmLayerList* layers = CQmLayerList::Instance();
    CQmLayer* layer = layers->Find(QVZ3D::HostString(name));
    if (layer == nullptr) return true;
    QVZ3D::HostString error;
    if (!layers->RemoveLayer(layer, error)) {
        MessageBox(error.c_str(), NULL, MB_OK);
        return false;
    }
    return true;
}

bool COSGLocationDlg::AddDataLayer(const CString& name, CString& error)
{
    CString descriptor;
    descriptor.Format(lx3d::texts::kLayerDescriptorFormat, static_cast<LPCSTR>(dataPath),
                      static_cast<LPCSTR>(name));
    QVZ3D::HostString hostError;
    CQmLayer* layer =
        CQmLayerList::Instance()->AddLayer(QVZ3D::HostString(descriptor), hostError, true, true);
    error = hostError.c_str();
    if (layer == nullptr) return false;
    savedView = QVZ3D::CameraRecord{};
    if (QVZ3D::CameraService* camera = hostInterfaces.camera) camera->GetCamera(&savedView);
    return true;
}

bool COSGLocationDlg::LoadLocation()
{
    registered = false;
    lx3d::LocationRecord record = Location();
    const lx3d::LocationLoad load = lx3d::LoadLocationFiles(dataPath.str(), record);
    SetLocation(record);
    registered = load.registered;
    if (!registered) {
        if (load.problem.empty()) {
            StartNoLocationMessage(lx3d::texts::kNoLocationFiles);
        } else if (!load.unreadable.empty()) {
            CString message;
            message.Format(lx3d::texts::kLocationFileUnreadableFormat, load.file.c_str(), load.unreadable.c_str());
            StartNoLocationMessage(message);
        } else {
            CString message;
            message.Format(lx3d::texts::kLocationFileInvalidFormat, load.file.c_str());
            StartNoLocationMessage(message);
        }
    }
    UpdateMethodControls();
    UpdateRegistration();
    return true;
}

void COSGLocationDlg::StartNoLocationMessage(LPCSTR text)
{
    // Threads whose message was closed are done with.
    for (std::size_t i = 0; i < messageThreads_.size();) {
        if (WaitForSingleObject(messageThreads_[i].handle, 0) == WAIT_OBJECT_0) {
            CloseHandle(messageThreads_[i].handle);
            messageThreads_.erase(messageThreads_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    auto start = std::make_unique<MessageThreadStart>();
    start->text = text;
    HANDLE thread = CreateThread(NULL, 0, &COSGLocationDlg::ShowNoLocationMessage, start.get(), 0, NULL);
    if (thread == NULL) return;
    // The message must not hold up the loading nor block the view while it is open; only its
    // start is waited for (a few milliseconds at most), so that a thread never begins its
    // first library calls while the module is being unloaded.
    for (DWORD waited = 0; !start->started.load() && waited < 1000; ++waited) {
        if (WaitForSingleObject(thread, 1) == WAIT_OBJECT_0) break;
    }
    messageThreads_.push_back({thread, std::move(start)});
}

DWORD WINAPI COSGLocationDlg::ShowNoLocationMessage(LPVOID parameter)
{
    // A thread's first text conversion sets up its converter, which needs the process's module
    // lock; an unload holds that lock while it waits for this thread. So convert once before
    // telling the dialog that the thread runs.
    // The text is the thread's own copy: the dialog keeps its start record until the thread
    // is joined.
    MessageThreadStart* start = static_cast<MessageThreadStart*>(parameter);
    lx3d::Cp936ToUtf8(start->text);
    start->started.store(true);
    ::MessageBoxA(NULL, start->text.c_str(), NULL, MB_OK);
    return 0;
}

bool COSGLocationDlg::WaitForMessageThreads(DWORD timeoutMs)
{
    bool allEnded = true;
    for (const MessageThread& thread : messageThreads_) {
        if (WaitForSingleObject(thread.handle, timeoutMs) != WAIT_OBJECT_0) allEnded = false;
    }
    return allEnded;
}

bool COSGLocationDlg::ComputeModelBounds()
{
    modelBoxValid = false;
    modelLayer = nullptr;
    if (QVZ3D::SceneOriginService* scene = hostInterfaces.sceneOrigin) {
        QV3DViewAPI::AcGePoint3d a, b;
        if (scene->GetPartBox(QVZ3D::HostString(lx3d::texts::kModelPartName), &a, &b)) {
            modelBoxCorner1 = AcGePoint3d(a.x, a.y, a.z) - sceneOrigin;
            modelBoxCorner2 = AcGePoint3d(b.x, b.y, b.z) - sceneOrigin;
            modelBoxValid = true;
        }
    }
    CQmLayerList* layers = CQmLayerList::Instance();
    CQmLayer* cursor = nullptr;
    while (layers->NextLayer(cursor)) {
        if (modelLayer == nullptr && cursor != nullptr && IsModelLayerType(cursor->GetLayerType()))
            modelLayer = cursor;
    }
    return true;
}

void COSGLocationDlg::ZoomToModel()
{
    if (modelBoxValid) {
        QVZ3D::CameraService* camera = hostInterfaces.camera;
        if (camera == nullptr) return;
        QVZ3D::CameraRecord view;
        camera->GetCamera(&view);
        const AcGeVector3d direction(view.target.x - view.eye.x, view.target.y - view.eye.y,
                                     view.target.z - view.eye.z);
        // Eye on the target: no viewing direction to keep, so no place to move the eye to.
        if (direction.isZeroLength()) return;
        const AcGeVector3d n = direction.normal();
        const AcGePoint3d centre = AcGePoint3d((modelBoxCorner1.x + modelBoxCorner2.x) / 2.0,
                                               (modelBoxCorner1.y + modelBoxCorner2.y) / 2.0,
                                               (modelBoxCorner1.z + modelBoxCorner2.z) / 2.0) +
                                   sceneOrigin;
        const AcGePoint3d eye = centre - n * kModelViewDistance;
        view.target = {centre.x, centre.y, centre.z};
        view.eye = {eye.x, eye.y, eye.z};
        camera->SetCamera(&view);
    } else if (modelLayer != nullptr) {
        modelLayer->Zoom();
    }
}
