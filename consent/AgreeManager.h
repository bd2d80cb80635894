#pragma once
// Terms-and-privacy agreement for players whose device language is Korean.
// The manager remembers when the player agreed and to which policy version,
// and every few days fetches the published version from the CDN; a new
// version brings the agreement screen back at the next start.
#include "engine/Ref.h"
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <string>

class AgreeManager : public eng::Ref {
public:
    static AgreeManager* getInstance();
    static void closeInstance();

    // Settings keys.
    static constexpr const char* KEY_SAVETIME = "AGREE_SAVETIME";
    static constexpr const char* KEY_POLICY_VER = "POLICY_VER";
    static constexpr const char* KEY_CHKDAY = "CDN_CHKDAY";
    // What agreeing stores when no policy document has arrived.
    static constexpr int DEFAULT_POLICY_VER = 20220101;
    static constexpr int DEFAULT_CHKDAY = 7;
    static constexpr const char* POLICY_PATH = "/policy_ver_check/policy.json";

    // Whether the first scene must be the agreement screen; may start the policy check.
    bool is_AgreeSceneView();
    // Sends the request for the policy document; the answer is handled later.
    void cdn_connect();
    // Processes a policy document's text.
    void json_proc(const std::string& text);
    // Stores the agreement (the OK button).
    void cdn_data_save();
    std::string get_nowTimeString() const;
    void click_service_policy();
    void click_personal_policy();

    // The page addresses the two links open.
    std::string servicePolicyUrl() const;
    std::string personalPolicyUrl() const;

    enum DocumentState { NO_DOCUMENT = 0, DOCUMENT_PROCESSED = 1, DEFAULTS_STORED = 2 };
    bool getShowFlag() const { return showFlag; }
    int getDocumentState() const { return documentState; }
    int getFetchedVersion() const { return fetchedVersion; }
    int getFetchedInterval() const { return fetchedInterval; }
    bool isCheckPending() const { return request.pending(); }

private:
    AgreeManager() = default;
    std::string policyUrl(const char* path) const;

    std::string gameId;
    std::string osCode = "aos";
    bool showFlag = false;
    int savedVersion = 0, savedInterval = 0;
    int fetchedVersion = 0, fetchedInterval = DEFAULT_CHKDAY;
    int64_t decisionTime = 0;
    int documentState = NO_DOCUMENT;
    eng::HttpRequestHandle request;   // dropped with the manager
};
