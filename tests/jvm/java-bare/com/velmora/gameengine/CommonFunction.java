package com.velmora.gameengine;

/** A Java side that has its singleton but none of the bridge's methods and none of its natives. */
public class CommonFunction {
    private static final CommonFunction SINGLETON = new CommonFunction();

    public static CommonFunction getInstance() { return SINGLETON; }
}
