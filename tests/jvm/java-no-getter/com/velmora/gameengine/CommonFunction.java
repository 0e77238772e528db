package com.velmora.gameengine;

/** A Java side with the bridge's methods but without the static getInstance. */
public class CommonFunction {
    public String getPackageName() { return "com.velmora.kobaru"; }
    public boolean checkNotificationsPermission() { return false; }
    public void initAdmob(String appId) {}
}
