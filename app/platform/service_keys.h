// Keys under which the host's plug-ins publish the platform services on the engine. The
// application looks services up by interface type; each interface names its key once, here.
#pragma once

namespace platform_keys {
inline constexpr const char* kCloudApp = "quillora.cloud_app";
inline constexpr const char* kCloudDocuments = "quillora.cloud_documents";
inline constexpr const char* kCloudAccount = "quillora.cloud_account";
inline constexpr const char* kCloudFiles = "quillora.cloud_files";
inline constexpr const char* kFilePicker = "quillora.file_picker";
inline constexpr const char* kSecureStore = "quillora.secure_store";
inline constexpr const char* kBiometric = "quillora.biometric";
inline constexpr const char* kPrinting = "quillora.printing";
inline constexpr const char* kShare = "quillora.share";
inline constexpr const char* kUrlLauncher = "quillora.url_launcher";
} // namespace platform_keys
