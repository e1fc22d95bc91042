// The browser sends and fetches through fetch (web/HttpClient.cpp): nothing here calls libcurl.
