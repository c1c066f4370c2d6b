// Errors and response information, each with a text form for logs.
#pragma once

#include <string>

namespace ads {

// Where a served ad came from.
class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapter, int latencyMillis)
        : responseId_(std::move(responseId)),
          adapter_(std::move(adapter)),
          latencyMillis_(latencyMillis) {}
    const std::string& responseId() const { return responseId_; }
    const std::string& adapter() const { return adapter_; }
    int latencyMillis() const { return latencyMillis_; }
    // Empty for an empty response (no ad was served).
    std::string ToString() const;

private:
    std::string responseId_;
    std::string adapter_;
    int latencyMillis_ = 0;
};

enum class ErrorCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AdAlreadyUsed = 4,
    AdExpired = 5,
    AdNotReady = 6,
    AlreadyShowing = 7,
    ShowFailed = 8,
};

class AdError {
public:
    AdError() = default;
    AdError(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}
    virtual ~AdError() = default;
    ErrorCode code() const { return code_; }
    const std::string& message() const { return message_; }
    virtual std::string ToString() const;

private:
    ErrorCode code_ = ErrorCode::InternalError;
    std::string message_;
};

// A failed load, with the (empty) response that came back.
class LoadAdError : public AdError {
public:
    LoadAdError() = default;
    LoadAdError(ErrorCode code, std::string message, ResponseInfo response = {})
        : AdError(code, std::move(message)), response_(std::move(response)) {}
    const ResponseInfo& GetResponseInfo() const { return response_; }
    std::string ToString() const override;

private:
    ResponseInfo response_;
};

}  // namespace ads
