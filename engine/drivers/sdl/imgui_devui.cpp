/*
 * Connects Dear ImGui to the SDL window and the GL device. SDL events arrive through OnSdlEvent,
 * which feeds ImGui and keeps its own copy of the left button and pointer position. Frame hands
 * that copy to ImGui and builds the panels, and the device's after-overlays hook later draws the
 * result through RenderDrawData. The panel and widget calls belong inside the callback given to
 * Frame, where an ImGui frame is open.
 */
#include "engine/drivers/sdl/imgui_devui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/drivers/gl/gl_render_device.h"

namespace eng {

// On failure, whatever was already set up is undone in reverse order and null is returned. The
// reason is written without a null check, so error must point to a string.
std::unique_ptr<ImGuiDevUi> ImGuiDevUi::Create(SdlPlatform* platform, GlRenderDevice* device,
                                               std::string* error) {
    IMGUI_CHECKVERSION();
    // ImGui works on one global current context, which the destructor here destroys, so a context
    // made elsewhere must not be shared.
    if (ImGui::GetCurrentContext()) {
        *error = "another ImGui context is running";
        return nullptr;
    }
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // panels are placed by code; nothing to remember between runs
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(platform->window(), device->glContext())) {
        *error = "ImGui cannot use this window";
        ImGui::DestroyContext();
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init(device->gles() ? "#version 300 es" : "#version 330 core")) {
        *error = "ImGui cannot draw with this context";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return nullptr;
    }
    std::unique_ptr<ImGuiDevUi> ui(new ImGuiDevUi(platform, device));
    platform->SetEventSink(ui.get());
    // The hook holds a raw pointer, which stays valid when the unique_ptr is moved; the destructor
    // removes the hook.
    device->SetAfterOverlays([raw = ui.get()] { raw->RenderDrawData(); });
    return ui;
}

ImGuiDevUi::ImGuiDevUi(SdlPlatform* platform, GlRenderDevice* device)
    : platform_(platform), device_(device) {}

ImGuiDevUi::~ImGuiDevUi() {
    // The window and the context outlive this; nothing may call back into it afterwards.
    platform_->SetEventSink(nullptr);
    device_->SetAfterOverlays(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiDevUi::Frame(const std::function<void()>& buildPanels) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // This sits after the SDL backend's NewFrame, so its mouse state cannot replace these values,
    // and before ImGui::NewFrame, which reads them. Until a pointer event has come, the backend's
    // state is left as it is.
    if (pointerSeen_) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {pointerX_, pointerY_};
        // A press and release between two frames still counts as a click.
        io.MouseDown[0] = held_ || pressed_;
        // After a press and release between two frames, held_ is false and pressed_ true: the
        // button reads as down in this frame and up in the next, which ImGui sees as a click.
        pressed_ = false;
    }
    ImGui::NewFrame();
    buildPanels();
    ImGui::Render();
    built_ = true;
}

void ImGuiDevUi::RenderDrawData() {
    // Built panels are drawn once; a render without a new Frame before it draws none.
    if (!built_) return;
    built_ = false;
    ImDrawData* data = ImGui::GetDrawData();
    if (data && data->CmdListsCount > 0) ImGui_ImplOpenGL3_RenderDrawData(data);
}

void ImGuiDevUi::BeginPanel(const char* id, float x, float y, float w, float h) {
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Positions and sizes are fractions of the display, so x = 0.5 on a width of 1080 is 540. They
    // are applied every frame and so follow a resize.
    ImGui::SetNextWindowPos({x * screen.x, y * screen.y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({w * screen.x, h * screen.y}, ImGuiCond_Always);
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
}

void ImGuiDevUi::EndPanel() {
    // ImGui needs an End for each Begin, even when the window is collapsed or clipped.
    ImGui::End();
}

bool ImGuiDevUi::Button(const char* label) {
    return ImGui::Button(label);
}

bool ImGuiDevUi::InputText(const char* id, std::string& text) {
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
    return ImGui::InputText(id, &text);
}

void ImGuiDevUi::Text(const std::string& text) {
    // Unformatted, so a percent sign in the text is shown as it is.
    ImGui::TextUnformatted(text.c_str());
}

void ImGuiDevUi::SameLine() {
    ImGui::SameLine();
}

void ImGuiDevUi::OnSdlEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Touches arrive as mouse events too, so following the mouse covers fingers.
    switch (event.type) {
        case SDL_MOUSEMOTION:
            pointerSeen_ = true;
            pointerX_ = static_cast<float>(event.motion.x);
            pointerY_ = static_cast<float>(event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointerSeen_ = true;
            pointerX_ = static_cast<float>(event.button.x);
            pointerY_ = static_cast<float>(event.button.y);
            held_ = event.type == SDL_MOUSEBUTTONDOWN;
            // Set on press but not cleared on release; Frame clears it once ImGui has been given
            // the press.
            if (held_) pressed_ = true;
            break;
        default:
            break;
    }
}

// ImGui updates these capture flags in NewFrame, so the answers reflect the latest Frame, not
// events since then.
bool ImGuiDevUi::WantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiDevUi::WantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiDevUi::WantsTextInput() const {
    return ImGui::GetIO().WantTextInput;
}

}  // namespace eng
