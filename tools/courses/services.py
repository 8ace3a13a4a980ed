"""The game's service settings record (content/records/ServiceSettings.json): where the analytics collector is and
the limits of the upload. The shipped game names no collector: events stay on the device until a studio sets
_collectorUrl here (or a run names one with `race --collector URL`). The collector's key never goes here."""

import content


def write_all():
    content.write("records/ServiceSettings.json", {"class": "ServiceSettings", "fields": {
        "_collectorUrl": "",
        "_timeoutMs": 5000,
        "_connectTimeoutMs": 3000,
        "_batchEvents": 200,
        "_queueEvents": 20000,
        "_retryFirstSeconds": 1,
        "_retryMaxSeconds": 60,
        "_pollSeconds": 2,
        "_quitWaitSeconds": 1,
    }}, """
The analytics service settings: the collector's address (https://; empty: the events stay on the device) and the
upload's limits: one request's time limit and connecting's (ms), events per batch, events kept waiting while
offline (the oldest dropped beyond), the first and the longest wait between retries, the wait between looks at the
event log, and how long the last upload may hold up quitting (s). The collector's key is never written here: the
game reads it from RACE_COLLECTOR_KEY.""")
